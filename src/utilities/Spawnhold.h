#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Routine.h"
#include "engine/physics/PlanarBody.h"

namespace bb::game {

// An object pool: makes PoolSize inactive copies of a template when it is
// created, and calls them into the scene on demand (placed at a spawn point,
// activated, optionally pushed and timed out again). A pooler with a
// SharedPool owns no copies and works on the other pooler's, with its own
// spawn settings.
class Spawnhold : public Component {
public:
    // The lifetime timer of one copy. Shared between an owner and the poolers
    // sharing it, so a call through either cancels the other's timer.
    struct LifeTimeData {
        RoutineHandle ObjectLifeRoutine;
        Handle<SceneObject> Object;
    };

    std::string SpawnableObject;  // template path
    // Set by code instead of SpawnableObject: a live object to copy (not authored).
    Handle<SceneObject> SpawnableSource;
    int32_t PoolSize = 5;
    float LifeTime = 0.0f;  // seconds; 0 or less never times out
    bool RecycleOldObjects = false;
    Handle<Spawnhold> SharedPool;
    bool ShowExcessionWarnings = false;
    Handle<SceneObject> SpawnPosition;
    bool ApplyPosition = true;
    glm::vec3 PositionOffsets{0.0f};
    bool ApplyRotation = false;
    bool ApplyScale = false;
    bool ApplyForceOnSpawn = false;
    glm::vec2 Force{0.0f};
    PlanarForce ForceMode = PlanarForce::Force;
    bool BurstForce = false;

    // Run time: the copies in creation order, their lifetime records (one per
    // copy when the owner's LifeTime was above 0 at creation) and bodies.
    std::vector<Handle<SceneObject>> PoolContents;
    std::vector<std::shared_ptr<LifeTimeData>> lifeTimeDatas;
    std::vector<Handle<PlanarBody>> rigidbodies;
    bool PoolCreated = false;

    void OnCreate() override;

    // Calls up to timesToCall copies at SpawnPosition.
    void CallObject(int32_t timesToCall);
    // Calls one copy at the given transform.
    void CallObject(Handle<SceneObject> position);
    // Makes a transform the spawn point of later count-based calls.
    void ChangeSpawnLocation(Handle<SceneObject> transform);
    // Makes this pooler's own object the spawn point, placed as given.
    void ChangeSpawnLocation(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

    // The copies the latest call brought into the scene, in call order
    // (recycled copies included), for code that animates what it spawned.
    const std::vector<Handle<SceneObject>>& LastCalled() const { return lastCalled_; }

private:
    void CreatePool();
    Routine WaitForOtherListInit(Handle<Spawnhold> anotherPooler);
    void TakeShared(const Spawnhold& owner);
    void ApplyForces(int32_t indexOfObject);
    SceneObject* FirstInactiveObject() const;
    SceneObject* FirstActiveObject() const;
    Routine Lifetime(Handle<SceneObject> objectToDisable, float Time);
    // Activates a placed copy, pushes it and starts its lifetime.
    void Release(SceneObject& copy, int32_t index);
    // Places a copy as the switches say; false (and an error logged) when all are off.
    bool Place(SceneObject& copy, const Transform& at, const glm::vec3& offset);
    // The recycling step found no copy at all to deactivate: warns and says so.
    bool NothingToRecycle() const;
    void CallCounted(int32_t timesToCall);
    void CallAt(Handle<SceneObject> position);
    // The name the copies and their holder carry.
    std::string SourceName() const;

    std::vector<Handle<SceneObject>> lastCalled_;
};

}  // namespace bb::game
