// Rendering figures on the software rasteriser (llvmpipe through SDL's
// offscreen driver) at 720x1280: animated crowds of 50 to 500 people, every
// one in view. Each iteration poses every character, draws the frame and
// waits for the rasteriser to finish it (glFinish), as a swap would.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/Window.h"
#include "src/gameplay/character/Humanoid.h"

namespace {

// The static initialiser runs once, so later calls return the same window, or the same null when
// the first attempt failed: opening is not retried. The window is never deleted and so outlives
// each renderer built on it.
bb::Window* OpenWindow() {
    static bb::Window* window = [] {
        // The final 0 keeps a driver already set in the environment. SDL reads the variable when
        // its video starts, so it is set before the window opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* w = new bb::Window();
        bb::WindowDef def;
        def.width = 720;
        def.height = 1280;
        def.hidden = true;
        def.vsync = false;
        std::string error;
        return w->Open(def, error) ? w : nullptr;
    }();
    return window;
}

// Borrowed pointers to the joints Pose turns. The world owns the objects, so a set of limbs must
// not be used after the ResetContext that ends its run.
struct Limbs {
    bb::SceneObject *armL, *armR, *legL, *legR, *spine;
};

// A crowd in rows down a lane, seen from behind and above as in the game.
std::vector<Limbs> BuildCrowd(int count) {
    bb::World& world = bb::EngineWorld();
    bb::SceneObject& cam = world.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetLocalPosition({0, 9, -8});
    cam.GetTransform().SetLocalEulerAngles({32, 0, 0});
    cam.AddComponent<bb::Camera>();
    world.CreateObject("Sun").AddComponent<bb::Light>();
    bb::SceneObject& lane = world.CreateObject("Lane");
    lane.AddComponent<bb::MeshRenderer>(bb::Mesh::Box({12, 0.1f, 80}), glm::vec4(0.8f, 0.8f, 0.78f, 1));
    lane.GetTransform().SetLocalPosition({0, -0.05f, 30});
    std::vector<Limbs> limbs;
    const int perRow = 10;
    for (int i = 0; i < count; ++i) {
        bb::game::HumanoidDef def;
        // Five shirts in turn: red climbs from 0.2 to 0.8 while blue falls from 0.9 to 0.3.
        def.shirt = {0.2f + 0.15f * float(i % 5), 0.4f, 0.9f - 0.15f * float(i % 5), 1};
        bb::SceneObject& body = bb::game::BuildHumanoid(world, nullptr, def);
        // Rows get wider with distance so that the far ones stay in the portrait frame.
        const int row = i / perRow;
        // The 4.5 centres the ten columns on x = 0. Row 0 has spread 0.5 and reaches x = 2.25
        // either side; row 4 has 0.68 and reaches 3.06, at z = 4.4.
        const float spread = 0.5f + 0.045f * float(row);
        body.GetTransform().SetLocalPosition({(float(i % perRow) - 4.5f) * spread, 0, float(row) * 1.1f});
        body.GetComponent<bb::SkinnedMesh>()->SetBlendShapeWeight(0, float(i % 10) * 10.0f);
        body.GetComponent<bb::SkinnedMesh>()->SetBlendShapeWeight(1, float(i % 2) * 100.0f);
        // Pose dereferences these results unchecked, so the paths must match the joint names and
        // nesting that BuildHumanoid creates.
        limbs.push_back({body.FindChild("Hips/Spine/Chest/UpperArm.L"), body.FindChild("Hips/Spine/Chest/UpperArm.R"),
                         body.FindChild("Hips/UpperLeg.L"), body.FindChild("Hips/UpperLeg.R"),
                         body.FindChild("Hips/Spine")});
    }
    return limbs;
}

void Pose(std::vector<Limbs>& limbs, float t) {
    for (size_t i = 0; i < limbs.size(); ++i) {
        // At 9 radians a second a swing takes about 0.7 s, or 42 frames. The 0.7 radian offset per
        // character keeps neighbours out of step.
        const float s = std::sin(t * 9.0f + float(i) * 0.7f);
        // Each arm swings against the other arm and against the leg on its own side.
        limbs[i].armL->GetTransform().SetLocalEulerAngles({s * 50, 0, -8});
        limbs[i].armR->GetTransform().SetLocalEulerAngles({-s * 50, 0, 8});
        limbs[i].legL->GetTransform().SetLocalEulerAngles({-s * 45, 0, 0});
        limbs[i].legR->GetTransform().SetLocalEulerAngles({s * 45, 0, 0});
        limbs[i].spine->GetTransform().SetLocalEulerAngles({8, s * 6, 0});
    }
}

void BM_AnimatedCrowdFrame(benchmark::State& state) {
    bb::Window* window = OpenWindow();
    if (!window) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    // The library may call this function several times per crowd size while it settles the
    // iteration count, so each call starts from an empty context.
    bb::ResetContext();
    std::vector<Limbs> limbs = BuildCrowd(int(state.range(0)));
    bb::Renderer renderer(*window);
    std::string error;
    if (!renderer.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    float t = 0.0f;
    for (auto _ : state) {
        // A fixed step gives the same sequence of poses however slowly the machine draws.
        t += 1.0f / 60.0f;
        Pose(limbs, t);
        renderer.Draw();
        glFinish();
    }
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["instances"] = renderer.Stats().instances;
    state.counters["triangles"] = double(renderer.Stats().triangles);
    // kIsRate divides the iterations by the elapsed time, so 20 ms a frame reads as 50.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    bb::ResetContext();
}
// Wall time is what counts here: llvmpipe rasterises on worker threads, whose work the main
// thread's CPU time would miss.
BENCHMARK(BM_AnimatedCrowdFrame)->Arg(50)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
