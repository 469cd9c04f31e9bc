/*
 * Checks which camera counts as the main one as cameras are tagged, disabled and deactivated, and
 * how the field of view is clamped and used in projection. The cameras live in the engine's world,
 * and the first check needs that world to hold no live camera at the start.
 */
#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/Camera.h"

namespace bb {
namespace {

Camera& AddCamera(const char* name, const char* tag = nullptr) {
    SceneObject& o = EngineWorld().CreateObject(name);
    if (tag) o.SetTag(tag);
    return o.AddComponent<Camera>();
}

TEST(Camera, MainIsTheTaggedOneElseTheFirstLive) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = AddCamera("First");
    EXPECT_EQ(Camera::Main(), &first);
    Camera& tagged = AddCamera("Tagged", "MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    tagged.SetEnabled(true);
    tagged.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);
    first.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(Camera, FieldOfViewStaysUsable) {
    Camera& cam = AddCamera("Cam");
    // Values outside 1 to 179 degrees are pulled to the nearer end, so -30 reads back as 1 and 400
    // as 179.
    const struct { float set, read; } cases[] = {{45.0f, 45.0f}, {0.0f, 1.0f}, {-30.0f, 1.0f}, {400.0f, 179.0f}};
    for (const auto& c : cases) {
        cam.SetFieldOfView(c.set);
        EXPECT_FLOAT_EQ(cam.FieldOfView(), c.read) << c.set;
    }
    // A wider view shows a point nearer the centre.
    cam.SetFieldOfView(30.0f);
    // With a vertical angle the offset from the centre is 480 * (1 / 10) / tan(angle / 2) pixels:
    // about 179 at 30 degrees and 48 at 90.
    const float narrow = cam.WorldToScreen({1, 0, 10}, {540, 960}).x;
    cam.SetFieldOfView(90.0f);
    const float wide = cam.WorldToScreen({1, 0, 10}, {540, 960}).x;
    EXPECT_GT(narrow, wide);
    EXPECT_GT(wide, 270.0f);  // +x is to the right of the picture
}

}  // namespace
}  // namespace bb
