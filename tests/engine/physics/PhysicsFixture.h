/*
 * Lets physics tests step the engine in fixed frames and check which trigger hooks fired, in which
 * frame and in what order. Objects made through the fixture carry a log that appends a text line
 * to one shared list for each hook, and a test compares that list with lines it builds itself.
 * Physics has to be installed on the current context before frames run, and again after each
 * reset.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace bb::test {

// Writes "frame object enter|exit other" for every trigger hook it hears.
class TriggerLog : public Component {
public:
    // The log only borrows the list, which must be set and still alive whenever a hook arrives.
    explicit TriggerLog(std::vector<std::string>* lines = nullptr) : lines_(lines) {}
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

private:
    void Note(const char* what, Collider& other) {
        // The hearer comes first: "3 player enter npc" means player's hook ran in frame 3 with
        // npc's collider.
        lines_->push_back(std::to_string(Ctx().clock.FrameCount()) + " " + Object().Name() + " " + what + " " +
                          other.Object().Name());
    }
    std::vector<std::string>* lines_;
};

// Every body of a fallen ragdoll lies on the ground at y 0, at rest and within
// maxSpread of the origin along the ground.
inline void ExpectLyingStill(const Ragdoll& rig, float maxSpread = std::numeric_limits<float>::infinity()) {
    for (const Handle<RigidBody>& h : rig.Bodies()) {
        const glm::vec3 p = h->Object().GetTransform().Position();
        // A failed assert leaves this function only, so the remaining bodies go unchecked while
        // the calling test carries on.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << h->Object().Name();
        EXPECT_GT(p.y, -0.05f) << h->Object().Name() << " stays above the ground";
        EXPECT_LT(p.y, 0.6f) << h->Object().Name() << " lies down";
        if (std::isfinite(maxSpread)) {
            EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), maxSpread) << h->Object().Name() << " stays near where it fell";
        }
        EXPECT_LT(glm::length(h->Velocity()), 0.1f) << h->Object().Name() << " has settled";
    }
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { InstallPhysics(Ctx()); }
    // Starts a case of a table on a fresh context with physics installed.
    void Fresh() {
        // The reset comes first so that physics lands on the fresh context.
        ResetContext();
        InstallPhysics(Ctx());
        events.clear();
    }
    PhysicsWorld& Physics() { return *EnginePhysics(); }
    World& Objects() { return Ctx().world; }
    std::vector<std::string> events;

    void Frame(int n = 1) {
        // The step is fixed, so 120 frames are two simulated seconds however fast the test runs.
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
    }
    uint64_t FrameNo() const { return Ctx().clock.FrameCount(); }

    SceneObject& Object(const std::string& name, glm::vec3 at, int layer = 0) {
        SceneObject& o = Objects().CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.SetLayer(layer);
        // Added before anything the test attaches.
        o.AddComponent<TriggerLog>(&events);
        return o;
    }
    BoxCollider& Box(SceneObject& o, glm::vec3 size, bool trigger) {
        auto& b = o.AddComponent<BoxCollider>();
        b.SetSize(size);
        b.SetTrigger(trigger);
        return b;
    }
    SphereCollider& Sphere(SceneObject& o, float radius, bool trigger) {
        auto& s = o.AddComponent<SphereCollider>();
        s.SetRadius(radius);
        s.SetTrigger(trigger);
        return s;
    }
    std::string Line(uint64_t frame, const std::string& who, const char* what, const std::string& other) const {
        // Must match the log's own format character for character.
        return std::to_string(frame) + " " + who + " " + what + " " + other;
    }
};

}  // namespace bb::test
