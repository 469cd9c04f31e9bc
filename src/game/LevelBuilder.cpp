/*
 * Builds a level in code from a LevelLayout, which is plain data about where things stand.
 * BuildLevel drives it: it places a tuning object when the layout has its own speeds, then creates
 * the game scene, the lane, the player, the crowd and the obstacles, in that order. The two layout
 * functions only fill the data and touch no world, so the same layout can be used elsewhere.
 * Components are wired by direct assignment of their fields between BeginBuild and EndBuild, and
 * EndBuild gets the root objects of what was built. Collisions work by layer, so an object on the
 * wrong layer is ignored by the others.
 */
#include "src/game/LevelBuilder.h"

#include <memory>

#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "src/flow/LevelStarter.h"
#include "src/flow/StartRunButton.h"
#include "src/gameplay/crowd/BumpableNPC.h"
#include "src/gameplay/character/CharacterBody.h"
#include "src/gameplay/crowd/CrowdActivator.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/game/GameSettings.h"
#include "src/gameplay/obstacles/HoverMotion.h"
#include "src/gameplay/player/InputManager.h"
#include "src/gameplay/finale/LaneEnd.h"
#include "src/game/LevelTuning.h"
#include "src/gameplay/player/MechanicCollisionCallback.h"
#include "src/gameplay/player/NPCDetectionRadius.h"
#include "src/gameplay/obstacles/Obstacle.h"
#include "src/gameplay/obstacles/ObstacleBackForth.h"
#include "src/gameplay/obstacles/ObstacleCollisionCallback.h"
#include "src/gameplay/player/PlayerAnimator.h"
#include "src/gameplay/player/PlayerController.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/gameplay/player/SetPlayerFollowerCamera.h"
#include "src/game/SettingsSource.h"
#include "src/template/GameStatesManager.h"

namespace bb::game {

namespace {

const glm::vec4 kShirts[] = {{0.85f, 0.30f, 0.30f, 1}, {0.30f, 0.65f, 0.35f, 1}, {0.95f, 0.75f, 0.20f, 1},
                             {0.55f, 0.35f, 0.80f, 1}, {0.25f, 0.70f, 0.80f, 1}, {0.90f, 0.50f, 0.20f, 1}};

}  // namespace

void LevelBuilder::ConfigureLayers() {
    PhysicsWorld* physics = EnginePhysics();
    // Without a physics world the layer table is left alone and the rest of the scene is still
    // built.
    if (!physics) return;
    // Everything is switched off first, so a pair missing from the list below never meets.
    // Starting b at a visits each unordered pair once, a layer with itself included, which makes
    // 32 * 33 / 2 = 528 calls.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) physics->SetLayerCollision(a, b, false);
    using L = PlayLayers;
    const int pairs[][2] = {
        {L::kPlayer, L::kCrowd},     // the body trigger and the detection sphere meet the crowd
        {L::kObstacle, L::kPlayer},  // obstacles hit the player
        {L::kObstacle, L::kCrowd},   // and the crowd
        {L::kRagdoll, L::kGround},   // fallen bodies land on the lane
    };
    for (const auto& p : pairs) physics->SetLayerCollision(p[0], p[1], true);
}

void LevelBuilder::BuildGameScene(World& w) {
    ConfigureLayers();
    SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& pointsObj = w.CreateObject("Points", &canvas);
    UiRect& pr = pointsObj.AddComponent<UiRect>();
    // Anchor and pivot both sit at y = 1, so the label stays pinned to that edge of the canvas
    // with a gap of 60 units, whatever the canvas height.
    pr.SetAnchors({0.5f, 1}, {0.5f, 1});
    pr.pivot = {0.5f, 1};
    pr.anchoredPosition = {0, -60};
    pr.sizeDelta = {600, 120};
    TextLabel& pointsLabel = pointsObj.AddComponent<TextLabel>();
    pointsLabel.fontSize = 96;
    pointsLabel.align = TextAlign::Center;

    SceneObject& start = w.CreateObject("Start Button", &canvas);
    UiRect& sr = start.AddComponent<UiRect>();
    sr.anchoredPosition = {0, -500};
    sr.sizeDelta = {560, 170};
    start.AddComponent<UiImage>().SetColor({0.15f, 0.65f, 0.3f, 1});
    UiButton& button = start.AddComponent<UiButton>();
    SceneObject& startText = w.CreateObject("Label", &start);
    startText.AddComponent<UiRect>().Stretch();
    TextLabel& st = startText.AddComponent<TextLabel>();
    st.SetText("START");
    st.fontSize = 90;
    st.align = TextAlign::Center;
    // The label is stretched over the whole button; taken out of raycasts, it does not catch the
    // press meant for the button beneath.
    st.raycastTarget = false;
    StartRunButton& starter = start.AddComponent<StartRunButton>();
    // The listener keeps a Handle instead of a reference and checks it at each click, so a click
    // after the starter is gone does nothing.
    button.onClick.AddListener(&starter, "StartLevel", [h = Handle<StartRunButton>(&starter)] {
        if (StartRunButton* s = h.Get()) s->StartLevel();
    });

    SceneObject& managers = w.CreateObject("Managers");
    managers.AddComponent<GameStatesManager>();
    w.BeginBuild();
    PointsManager& pm = managers.AddComponent<PointsManager>();
    pm.pointsText = &pointsLabel;
    w.EndBuild({&managers});
    managers.AddComponent<LevelStarter>();
    managers.AddComponent<CrowdActivator>();
    SceneObject& input = w.CreateObject("InputManager");
    input.SetTag("InputManager");
    input.AddComponent<InputManager>();
    w.CreateObject("ScreenFX").SetTag("ScreenFX");

    SceneObject& main = w.CreateObject("Main Camera");
    main.SetTag("MainCamera");
    main.AddComponent<Camera>();
    main.AddComponent<CameraBrain>();
}

SceneObject& LevelBuilder::BuildPlayer(World& w) {
    w.BeginBuild();
    SceneObject& root = w.CreateObject("Player");
    root.SetTag("Player");
    root.SetLayer(PlayLayers::kPlayer);
    CapsuleCollider& bodyTrigger = root.AddComponent<CapsuleCollider>();
    bodyTrigger.isTrigger = true;
    bodyTrigger.radius = 0.45f;
    bodyTrigger.center = {0, 0.9f, 0};

    CharacterBody& body = root.AddComponent<CharacterBody>();
    body.shirt = {0.15f, 0.45f, 0.95f, 1};
    body.controller = "animation/player";
    body.ragdollLayer = PlayLayers::kRagdoll;

    SceneObject& follower = w.CreateObject("CamFollower", &root);
    follower.SetTag("CamFollower");
    follower.GetTransform().SetLocalPosition({0, 1.2f, 0});

    SceneObject& near = w.CreateObject("Detection", &root);
    // The sphere has to be on kPlayer to find the crowd: kPlayer and kObstacle are the only layers
    // that ConfigureLayers lets meet kCrowd.
    near.SetLayer(PlayLayers::kPlayer);
    near.AddComponent<SphereCollider>().isTrigger = true;

    PlayerAnimator& pa = root.AddComponent<PlayerAnimator>();
    PlayerController& pc = root.AddComponent<PlayerController>();
    pc.playerTransform = &root;
    GameMechanicHandler& gm = root.AddComponent<GameMechanicHandler>();
    gm.playerAnimator = &pa;
    gm.playerController = &pc;
    // Controller and mechanic handler point at each other, so this half of the link has to wait
    // until the handler exists.
    pc.playerStateManager = &gm;
    root.AddComponent<MechanicCollisionCallback>().playerStateManager = &gm;
    near.AddComponent<NPCDetectionRadius>().playerAnimator = &pa;

    // The camera is a root object of its own, not a child of the player, so it does not inherit
    // the player's transform. That is why EndBuild below lists two roots.
    SceneObject& vcam = w.CreateObject("Follow Camera");
    vcam.GetTransform().SetLocalEulerAngles({kCameraPitch, 0, 0});
    vcam.AddComponent<VirtualCamera>();
    FollowFraming& framing = vcam.AddComponent<FollowFraming>();
    framing.trackedObjectOffset = {0, 1, 0};
    framing.damping = 0.08f;
    vcam.AddComponent<SetPlayerFollowerCamera>();
    w.EndBuild({&root, &vcam});
    return root;
}

SceneObject& LevelBuilder::BuildCrowdCharacter(World& w, const CrowdDef& def, int index) {
    w.BeginBuild();
    SceneObject& root = w.CreateObject("Crowd " + std::to_string(index));
    root.SetLayer(PlayLayers::kCrowd);
    root.GetTransform().SetPosition({def.x, 0, def.z});
    // A half turn about the vertical axis makes the character face opposite to the player, whose
    // root is left unrotated.
    root.GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    CapsuleCollider& trigger = root.AddComponent<CapsuleCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.4f;
    trigger.center = {0, 0.9f, 0};
    root.AddComponent<RigidBody>().isKinematic = true;

    CharacterBody& body = root.AddComponent<CharacterBody>();
    // Shirts repeat every six characters: index 7 gets the colour at 7 % 6 = 1. The index must not
    // be negative.
    body.shirt = kShirts[size_t(index) % std::size(kShirts)];
    body.controller = "animation/crowd";
    body.ragdollLayer = PlayLayers::kRagdoll;

    SceneObject& danger = w.CreateObject("Danger", &root);
    danger.GetTransform().SetLocalPosition({0, 2.2f, 0});
    danger.AddComponent<MeshRenderer>(Mesh::Box({0.25f, 0.25f, 0.25f}), glm::vec4(1, 0.1f, 0.1f, 1));

    BumpableNPC& npc = root.AddComponent<BumpableNPC>();
    npc.dangerObject = &danger;
    npc.startSizeAddition = def.sizeAddition;
    npc.overrideXRange = def.overrideX;
    npc.xRangeOverride = def.followOffset;
    npc.lastPathNPC = def.lastPath;
    w.EndBuild({&root});
    return root;
}

SceneObject& LevelBuilder::BuildObstacle(World& w, ObstacleKind kind, float x, float z, int index) {
    w.BeginBuild();
    SceneObject& root = w.CreateObject("Obstacle " + std::to_string(index));
    root.SetLayer(PlayLayers::kObstacle);
    root.GetTransform().SetPosition({x, 0, z});
    root.AddComponent<Obstacle>();
    SceneObject& block = w.CreateObject("Block", &root);
    block.SetLayer(PlayLayers::kObstacle);
    const glm::vec3 size = kind == ObstacleKind::Swinging ? glm::vec3(1.2f, 1.6f, 0.6f) : glm::vec3(2.4f, 1.0f, 0.8f);
    // Half the height rests a block on the ground: 0.5 for a static one, 0.8 for a swinging one. A
    // hovering block is 1.0 high with its centre at 0.9, so it starts with its underside at 0.4.
    block.GetTransform().SetLocalPosition({0, kind == ObstacleKind::Hovering ? 0.9f : size.y * 0.5f, 0});
    block.AddComponent<MeshRenderer>(Mesh::Box(size), glm::vec4(0.95f, 0.45f, 0.1f, 1));
    // The trigger takes the size of the drawn box, so what the player sees is what hits. It sits
    // on the same object as the motion components added below, and the root only marks the place.
    BoxCollider& volume = block.AddComponent<BoxCollider>();
    volume.size = size;
    volume.isTrigger = true;
    block.AddComponent<ObstacleCollisionCallback>();
    if (kind == ObstacleKind::Swinging) {
        ObstacleBackForth& bf = block.AddComponent<ObstacleBackForth>();
        // The sign sends the block across the centre line: from x = 3 the distance is -5, from x =
        // -3 it is 5. A block at x = 0 takes the 5.
        bf.dist = x > 0 ? -5.0f : 5.0f;
        bf.time = 1.6f;
        // Staggers the swings so that neighbours do not move in step. The index runs on from the
        // crowd, so in the first level the swinging blocks are 62, 64 and 67 and get delays of
        // 0.4, 0 and 0.6.
        bf.delay = 0.2f * float(index % 4);
    } else if (kind == ObstacleKind::Hovering) {
        HoverMotion& hm = block.AddComponent<HoverMotion>();
        hm.targetY = 2.6f;
        hm.time = 0.9f;
    }
    w.EndBuild({&root});
    return root;
}

SceneObject& LevelBuilder::BuildLane(World& w, float length) {
    SceneObject& lane = w.CreateObject("Lane");
    SceneObject& ground = w.CreateObject("Ground", &lane);
    // The box is 0.1 thick and centred at -0.05, which puts its top at y = 0, where characters and
    // obstacles are placed. Along z it runs from -25 to length + 5, so there is floor behind the
    // start and a little past the end line.
    ground.GetTransform().SetLocalPosition({0, -0.05f, length * 0.5f - 10});
    ground.AddComponent<MeshRenderer>(Mesh::Box({18, 0.1f, length + 30}), glm::vec4(0.55f, 0.8f, 0.55f, 1));
    ground.AddComponent<BoxCollider>().size = {18, 0.1f, length + 30};
    SceneObject& end = w.CreateObject("End Line", &lane);
    end.SetTag("EndLevelPoint");
    end.GetTransform().SetPosition({0, 0, length});
    end.AddComponent<MeshRenderer>(Mesh::Box({16, 0.05f, 0.6f}), glm::vec4(1, 1, 1, 1));
    end.AddComponent<LaneEnd>();
    return lane;
}

namespace {
LevelLayout FirstLayout() {
    LevelLayout l;
    l.length = 230;
    // Twenty rows of three. The centre lane opens with six small characters
    // to feed on, then a larger one stands in the way every few rows; the
    // side lanes mix food with characters a little too big for a steady eater.
    Random rng(2024);
    for (int row = 0; row < 20; ++row) {
        const float z = 14 + row * 10.0f;
        const float grown = row * 0.25f;  // what a player that ate every row has grown by
        for (int k = 0; k < 3; ++k) {
            CrowdDef d;
            // Side characters draw x, then z, then a size if they are not big; centre ones draw
            // nothing. All share one generator, so changing a condition or the order of the draws
            // moves every later character too.
            d.x = k == 1 ? 0.0f : (k == 0 ? -5.0f : 5.0f) + rng.Range(-0.8f, 0.8f);
            d.z = z + (k == 1 ? 0.0f : rng.Range(-2.0f, 2.0f));
            // In the centre, rows 6, 10, 14 and 18 are big. On the left it is every third row from
            // 3 to 18, on the right every third row from 4 to 19.
            const bool big = k == 1 ? row >= 6 && row % 4 == 2 : row > 1 && (row + k) % 3 == 0;
            // Row 6 has grown = 1.5, so a big character gets 1.5 * 0.6 + 0.75 = 1.65. From row 15
            // on the sum reaches the cap of 3. Small side characters stay within 0.3 of grown, and
            // small centre ones add nothing.
            d.sizeAddition = big ? std::min(3.0f, grown * 0.6f + 0.75f) : (k == 1 ? 0.0f : rng.Range(0.0f, grown * 0.3f));
            l.crowd.push_back(d);
        }
    }
    // Obstacles keep off the centre line until the first larger character.
    l.obstacles = {
        {ObstacleKind::Static, -5, 40},   {ObstacleKind::Hovering, 5, 62},   {ObstacleKind::Swinging, 3, 95},
        {ObstacleKind::Static, 4, 112},   {ObstacleKind::Swinging, -3, 135}, {ObstacleKind::Static, -5, 158},
        {ObstacleKind::Hovering, 0, 178}, {ObstacleKind::Swinging, 0, 205},
    };
    return l;
}

}  // namespace

LevelLayout LevelBuilder::FirstLevelLayout() { return FirstLayout(); }

LevelLayout LevelBuilder::CrowdLevelLayout(int n) {
    LevelLayout l;
    l.length = 0.5f * float(n);
    l.forwardSpeed = l.forwardSpeedMax = 12;
    uint32_t s = 12345;
    auto u = [&s] {
        // The unsigned product wraps and the mask keeps 31 bits, so dividing by 2^31 gives a value
        // from 0 up to but not including 1. The first draw is 1406932606, or about 0.655, which
        // puts the first character at x = 2.17.
        s = (s * 1103515245u + 12345u) & 0x7fffffffu;
        return double(s) / 2147483648.0;
    };
    for (int i = 0; i < n; ++i) {
        CrowdDef d;
        // Each character takes four draws in the order x, z, size, offset. Keep them as separate
        // statements in this order, or the level for a given n changes.
        d.x = float(-7 + 14 * u());
        d.z = float(l.length * u());
        // Draws up to 0.25 are clamped to 0, so about a quarter of the crowd adds no size; the
        // rest spread up to 1.5.
        d.sizeAddition = float(std::max(0.0, -0.5 + 2 * u()));
        d.followOffset = float(-2 + 4 * u());
        d.overrideX = true;
        l.crowd.push_back(d);
    }
    return l;
}

void LevelBuilder::BuildLevel(World& w, const LevelLayout& layout) {
    // One speed above 0 is enough to need the tuning object; the other may stay 0, and LevelTuning
    // then keeps the shared value for it.
    if (layout.forwardSpeed > 0 || layout.forwardSpeedMax > 0) {
        // Before anything that loads the settings.
        w.BeginBuild();
        SceneObject& tuning = w.CreateObject("Level Tuning");
        LevelTuning& t = tuning.AddComponent<LevelTuning>();
        // The speeds are set before EndBuild because LevelTuning::OnCreate reads them.
        t.forwardSpeed = layout.forwardSpeed;
        t.forwardSpeedMax = layout.forwardSpeedMax;
        w.EndBuild({&tuning});
    }
    BuildGameScene(w);
    BuildLane(w, layout.length);
    BuildPlayer(w);
    int index = 0;
    for (const CrowdDef& d : layout.crowd) BuildCrowdCharacter(w, d, index++);
    // Numbering continues after the crowd, so with 60 characters the first obstacle is "Obstacle
    // 60". The number also feeds the swing delay.
    for (const ObstacleDef& o : layout.obstacles) BuildObstacle(w, o.kind, o.x, o.z, index++);
}

}  // namespace bb::game
