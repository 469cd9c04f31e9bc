#include <gtest/gtest.h>

#include "engine/render/Environment.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace bb::test {
namespace {

// A white floor, a box held above it and the sun straight down: the floor
// under the box is in its shadow, the floor beside it is not.
TEST_F(RenderTest, TheSunsShadowMapDarkensWhatLiesUnderACaster) {
    Camera& cam = MakeCamera({0, 8, -2}, {70, 0, 0});
    EngineWorld().CreateObject("Floor").AddComponent<MeshRenderer>(Mesh::Plane(40, 40), glm::vec4(1.0f));
    SceneObject& box = EngineWorld().CreateObject("Box");
    box.AddComponent<MeshRenderer>(Mesh::Box(glm::vec3(1.0f)), glm::vec4(1, 0, 0, 1));
    box.GetTransform().SetLocalPosition({0, 2, 4});
    Environment& sun = EngineWorld().CreateObject("Look").AddComponent<Environment>();
    sun.sunDirection = {0, -1, 0};
    sun.shadowStrength = 1.0f;
    const auto floorAt = [&](const Screenshot& shot, float x, float z) {
        const glm::vec3 p = cam.WorldToScreen({x, 0, z}, ViewportSize());
        return int(shot.Pixel(int(p.x), int(p.y)).r);
    };
    renderer_->Settings().shadowMap = true;
    const Screenshot shaded = Shoot();
    EXPECT_LT(floorAt(shaded, 0, 4) + 60, floorAt(shaded, 2.5f, 4));
    // The edge of the shadow follows the box: just outside its footprint the floor is lit.
    EXPECT_NEAR(floorAt(shaded, 0.9f, 4), floorAt(shaded, 2.5f, 4), 8);

    renderer_->Settings().shadowMap = false;
    const Screenshot plain = Shoot();
    EXPECT_NEAR(floorAt(plain, 0, 4), floorAt(plain, 2.5f, 4), 4);
}

}  // namespace
}  // namespace bb::test
