/*
 * Builds a demo scene in code from engine objects: a stage with camera and sun, 36 idling people,
 * one runner with a follow camera, and a small UI. The builders put their objects straight into
 * the engine's world and keep no list of them. After that the motion comes from the pose component
 * on each person, which looks up its joints by name at start and then turns them from a running
 * phase. The crowd's variety is drawn from the engine's shared random generator, so its seed
 * decides how the people look and stand.
 */
#include "app/ShowcaseScene.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/Humanoid.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace bb::app {

namespace {

// Moves a person's joints in a simple loop: a breathing, swaying idle, or a
// run cycle while carrying the body down the lane and back to the start.
class ShowcasePose : public Component {
public:
    bool running = false;
    // Angle in radians that drives both cycles. It is never wrapped, and the crowd starts at
    // random values so that people don't sway in unison.
    float phase = 0.0f;
    // Lane limits are local z positions and speed is units per second; all three matter only while
    // running.
    float laneStart = 0.0f, laneEnd = 40.0f, speed = 5.0f;

    // Keeps one entry per name, null when the body lacks that joint, so that the enum below can
    // index the list directly.
    void OnStart() override {
        for (const char* name : kJoints) joints_.push_back(Find(Object(), name));
    }

    void OnFrame() override {
        // A full cycle takes 2π / 9, about 0.7 s, when running and 2π / 1.6, about 3.9 s, when
        // idle.
        phase += EngineClock().DeltaTime() * (running ? 9.0f : 1.6f);
        running ? Run() : Idle();
        if (!running) return;
        Transform& t = GetTransform();
        glm::vec3 p = t.LocalPosition();
        p.z += speed * EngineClock().DeltaTime();
        // Jumps back to the start and drops the overshoot. With the runner's 0 to 60 at speed 5, a
        // lap takes about 12 s.
        if (p.z > laneEnd) p.z = laneStart;
        t.SetLocalPosition(p);
    }

private:
    // The order must match the enum below, since a joint's position here is its index in joints_.
    static constexpr const char* kJoints[] = {"Hips",        "Spine",       "Chest",       "Head",
                                              "UpperArm.L",  "UpperArm.R",  "LowerArm.L",  "LowerArm.R",
                                              "UpperLeg.L",  "UpperLeg.R",  "LowerLeg.L",  "LowerLeg.R"};
    enum { Hips, Spine, Chest, Head, UArmL, UArmR, LArmL, LArmR, ULegL, ULegR, LLegL, LLegR };

    // Depth first, starting with the object itself; the first match wins, so a duplicate name
    // further on is never reached.
    static SceneObject* Find(SceneObject& o, const std::string& name) {
        if (o.Name() == name) return &o;
        for (SceneObject* c : o.Children())
            if (SceneObject* f = Find(*c, name)) return f;
        return nullptr;
    }
    // Replaces the joint's whole local rotation, so a pose does not build up from frame to frame.
    // A missing joint is skipped.
    void Rotate(int joint, glm::vec3 degrees) {
        if (SceneObject* j = joints_[size_t(joint)]) j->GetTransform().SetLocalEulerAngles(degrees);
    }

    void Idle() {
        const float s = std::sin(phase);
        // The sideways sway runs at half the breathing rate and the head turn at 0.37 of it, which
        // keeps the idle from looking like one short loop.
        Rotate(Spine, {s * 1.5f, 0, std::sin(phase * 0.5f) * 2.0f});
        Rotate(Head, {-s * 2.0f, std::sin(phase * 0.37f) * 12.0f, 0});
        Rotate(UArmL, {s * 3.0f, 0, -7.0f - s * 2.0f});
        Rotate(UArmR, {-s * 3.0f, 0, 7.0f + s * 2.0f});
        Rotate(LArmL, {-8.0f, 0, 0});
        Rotate(LArmR, {-8.0f, 0, 0});
    }

    void Run() {
        const float s = std::sin(phase), c = std::cos(phase);
        // The absolute cosine peaks twice per cycle, giving one bounce per step, between heights
        // 0.95 and 1.01. Local x and z are set to 0, as travel down the lane belongs to the root
        // object.
        if (SceneObject* hips = joints_[Hips]) hips->GetTransform().SetLocalPosition({0, 0.95f + std::fabs(c) * 0.06f, 0});
        Rotate(Spine, {10.0f, s * 6.0f, 0});
        Rotate(UArmL, {s * 50.0f, 0, -8.0f});
        Rotate(UArmR, {-s * 50.0f, 0, 8.0f});
        Rotate(LArmL, {-70.0f, 0, 0});
        Rotate(LArmR, {-70.0f, 0, 0});
        // Each leg swings against the arm of its own side: at s = 1 the left arm is at 50 degrees
        // and the left leg at -45.
        Rotate(ULegL, {-s * 45.0f, 0, 0});
        Rotate(ULegR, {s * 45.0f, 0, 0});
        // The knees bend half a cycle apart, each between -5 and 65 degrees: at phase 0 the left
        // is at 65 and the right at -5.
        Rotate(LLegL, {30.0f + c * 35.0f, 0, 0});
        Rotate(LLegR, {30.0f - c * 35.0f, 0, 0});
    }

    std::vector<SceneObject*> joints_;
};

SceneObject& Solid(const char* name, std::shared_ptr<Mesh> mesh, glm::vec3 at, glm::vec4 color) {
    SceneObject& o = EngineWorld().CreateObject(name);
    o.GetTransform().SetLocalPosition(at);
    o.AddComponent<MeshRenderer>(std::move(mesh), color);
    return o;
}

void BuildStage() {
    World& world = EngineWorld();
    SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetLocalPosition({0.0f, 6.0f, -4.5f});
    camera.GetTransform().SetLocalEulerAngles({26.0f, 0.0f, 0.0f});
    Camera& cam = camera.AddComponent<Camera>();
    cam.fieldOfView = 60.0f;
    cam.clearColor = {0.62f, 0.80f, 0.95f, 1.0f};
    camera.AddComponent<CameraBrain>();

    SceneObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<Light>();

    Solid("Ground", Mesh::Plane(200.0f, 400.0f), {0, -0.05f, 100.0f}, {0.45f, 0.72f, 0.38f, 1});
    Solid("Lane", Mesh::Box({8.0f, 0.1f, 120.0f}), {0, -0.05f, 55.0f}, {0.78f, 0.76f, 0.74f, 1});
    // 4.15 is half the lane's width of 8 plus half the edge's 0.3, so the edges sit flush against
    // the lane.
    for (float side : {-1.0f, 1.0f})
        Solid("Lane Edge", Mesh::Box({0.3f, 0.3f, 120.0f}), {side * 4.15f, 0.1f, 55.0f}, {0.95f, 0.45f, 0.25f, 1});
    // A few obstacles and the first meter blocks of the finale, for scale.
    Solid("Obstacle", Mesh::Box({2.0f, 1.0f, 0.6f}), {-1.5f, 0.5f, 22.0f}, {0.85f, 0.2f, 0.25f, 1});
    Solid("Obstacle", Mesh::Cylinder(0.5f, 1.6f), {2.2f, 0.8f, 34.0f}, {0.95f, 0.75f, 0.15f, 1});
    // f goes from 0 to 1 over the six blocks, shifting the colour from blue-green to red. A step
    // of 4 with blocks 3.6 deep leaves gaps of 0.4.
    for (int i = 0; i < 6; ++i) {
        const float f = float(i) / 5.0f;
        Solid("Meter Block", Mesh::Box({7.6f, 0.4f, 3.6f}), {0, 0.2f, 62.0f + 4.0f * float(i)},
              {0.3f + 0.6f * f, 0.8f - 0.5f * f, 0.9f - 0.6f * f, 1});
    }
}

void BuildCrowd() {
    World& world = EngineWorld();
    Random& random = EngineRandom();
    const glm::vec4 shirts[] = {{0.90f, 0.30f, 0.30f, 1}, {0.30f, 0.70f, 0.35f, 1}, {0.95f, 0.75f, 0.20f, 1},
                                {0.55f, 0.35f, 0.80f, 1}, {0.25f, 0.65f, 0.85f, 1}, {0.95f, 0.55f, 0.70f, 1}};
    const glm::vec4 skins[] = {{0.96f, 0.78f, 0.64f, 1}, {0.80f, 0.58f, 0.42f, 1}, {0.55f, 0.38f, 0.27f, 1}};
    // Every person takes the same sequence of draws: size, x, yaw, phase. Adding or reordering a
    // draw changes the people after it for a given seed.
    for (int i = 0; i < 36; ++i) {
        HumanoidDef def;
        def.name = "Crowd " + std::to_string(i);
        def.size = random.Range(0.8f, 1.6f);
        def.shirt = shirts[i % 6];
        // The skin changes after each round of six shirts, so the pairs repeat only after 18
        // people: number 7 gets shirt 1 and skin 1.
        def.skin = skins[(i / 6) % 3];
        SceneObject& npc = BuildHumanoid(world, nullptr, def);
        const float side = (i % 2) ? 1.0f : -1.0f;
        npc.GetTransform().SetLocalPosition({side * random.Range(0.8f, 3.3f), 0.0f, 4.0f + float(i) * 1.5f});
        // Turned half around, give or take 35 degrees, to face back up the lane towards the
        // runner's start.
        npc.GetTransform().SetLocalEulerAngles({0.0f, 180.0f + random.Range(-35.0f, 35.0f), 0.0f});
        auto& shapes = *npc.GetComponent<SkinnedMesh>();
        // Larger people get a higher weight: 34 at size 0.8, 58 at size 1.6.
        shapes.SetBlendShapeWeight(0, 10.0f + 90.0f * def.size / 3.0f);
        // The bigger ones look angry, as dangerous crowd members do.
        if (def.size > 1.25f) shapes.SetBlendShapeWeight(1, 100.0f);
        npc.AddComponent<ShowcasePose>().phase = random.Range(0.0f, glm::two_pi<float>());
    }
}

void BuildRunner() {
    HumanoidDef def;
    def.name = "Runner";
    def.size = 1.0f;
    def.shirt = {0.15f, 0.45f, 0.95f, 1};
    def.hair = {0.95f, 0.80f, 0.30f, 1};
    SceneObject& runner = BuildHumanoid(EngineWorld(), nullptr, def);
    runner.GetTransform().SetLocalPosition({0.0f, 0.0f, 2.0f});
    runner.GetComponent<SkinnedMesh>()->SetBlendShapeWeight(0, 40.0f);
    auto& pose = runner.AddComponent<ShowcasePose>();
    pose.running = true;
    pose.laneStart = 0.0f;
    pose.laneEnd = 60.0f;

    // The follow camera frames the runner from the distance a size-1 player gets.
    SceneObject& follow = EngineWorld().CreateObject("Follow Camera");
    follow.GetTransform().SetLocalEulerAngles({26.0f, 0.0f, 0.0f});
    follow.AddComponent<VirtualCamera>().SetFollow(&runner);
    auto& framing = follow.AddComponent<FollowFraming>();
    framing.cameraDistance = 35.0f / 3.0f;
    framing.trackedObjectOffset = {0.0f, 1.0f, 3.0f};
}

// Both anchors and the pivot share one point, so size is the box's full size and position is the
// offset from that point of the parent. The banner, at {0.5, 1} with y -40, hangs 40 below the top
// edge.
SceneObject& UiBox(const char* name, SceneObject& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    SceneObject& o = EngineWorld().CreateObject(name, &parent);
    auto& rect = o.AddComponent<UiRect>();
    rect.SetAnchors(anchor, anchor);
    rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

TextLabel& Label(SceneObject& on, std::string text, float size, glm::vec4 color) {
    auto& label = on.AddComponent<TextLabel>();
    label.SetText(std::move(text));
    label.fontSize = size;
    label.align = TextAlign::Center;
    label.color = color;
    return label;
}

void BuildUi() {
    SceneObject& canvas = EngineWorld().CreateObject("Showcase UI");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<UiRect>().Stretch();

    SceneObject& banner = UiBox("Banner", canvas, {0.5f, 1.0f}, {0, -40}, {900, 130});
    banner.AddComponent<UiImage>().color = {0.05f, 0.08f, 0.2f, 0.55f};
    SceneObject& title = UiBox("Title", banner, {0.5f, 0.5f}, {0, 0}, {880, 120});
    Label(title, "<sprite=0> 120   LEVEL: 1", 64.0f, {1, 1, 1, 1});

    SceneObject& button = UiBox("Start Button", canvas, {0.5f, 0.0f}, {0, 120}, {560, 150});
    button.AddComponent<UiImage>().color = {0.98f, 0.62f, 0.12f, 1.0f};
    auto& click = button.AddComponent<UiButton>();
    SceneObject& caption = UiBox("Caption", button, {0.5f, 0.5f}, {0, 0}, {540, 140});
    TextLabel& text = Label(caption, "TAP TO PLAY", 72.0f, {1, 1, 1, 1});
    // The listener holds a handle rather than a pointer, and checks it on each tap in case the
    // label is gone by then.
    Handle<TextLabel> label(&text);
    // The count lives on the heap because the listener outlives this function; copies of the
    // listener share the same count.
    auto taps = std::make_shared<int>(0);
    click.onClick.AddListener(&click, "Showcase", [label, taps] {
        if (TextLabel* l = label.Get()) l->SetText("TAPPED " + std::to_string(++*taps));
    });
}

}  // namespace

void BuildShowcaseScene() {
    BuildStage();
    BuildCrowd();
    BuildRunner();
    BuildUi();
}

}  // namespace bb::app
