#include "tests/src/gameplay/GameplayFixture.h"

#include "engine/physics/SphereCollider.h"
#include "src/gameplay/finale/FinaleTrigger.h"

namespace bb::game::testing {
namespace {

// A zone wired to the probe: the player's body sets it off once; its wide
// detection sphere, another layer and a second pass do not.
TEST(FinaleZone, FiresOnceForTheTaggedBodyOfItsLayers) {
    World& w = Ctx().world;
    SceneObject& probe = w.CreateObject("probe");
    probe.AddComponent<FxProbe>();
    FinaleTrigger& zone = w.CreateObject("zone").AddComponent<FinaleTrigger>();
    zone.collisionMask = 1 << kPlayerLayer;
    zone.tag = tags::kPlayer;
    zone.onEnter.Add({probe.GetHandle(), "FxProbe", "DoEventLabel", std::string("entered")});
    auto collider = [&](const char* name, int layer, const char* tag) -> Collider& {
        SceneObject& o = w.CreateObject(name);
        o.SetLayer(layer);
        if (*tag) o.SetTag(tag);
        return o.AddComponent<SphereCollider>();
    };
    Collider& detection = collider("Detection", kPlayerLayer, "");
    Collider& crowd = collider("crowd", kNpcLayer, tags::kPlayer);
    Collider& body = collider("player", kPlayerLayer, tags::kPlayer);
    zone.OnTriggerEnter(detection);
    zone.OnTriggerEnter(crowd);
    EXPECT_TRUE(Journal().empty());
    zone.OnTriggerEnter(body);
    zone.OnTriggerEnter(body);
    EXPECT_EQ(Journal(), std::vector<std::string>{"probe:entered"});
    EXPECT_TRUE(zone.Fired());
}

}  // namespace
}  // namespace bb::game::testing
