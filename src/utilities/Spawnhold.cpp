/*
 * Keeps a pool of inactive copies of one object and hands them out on request, where a copy's
 * active flag alone tells whether it is in use. Creation either fills the pool or borrows the
 * copies of the SharedPool owner, waiting for them if need be. A call then finds a free copy,
 * places it, activates it, pushes it if asked and starts a timer that deactivates it again. When
 * no copy is free, the call either gives up or frees active copies and tries again. Poolers that
 * share copies also share the life records, so each can stop a timer the other started.
 */
#include "src/utilities/Spawnhold.h"

#include "engine/content/ContentError.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/scene/Blueprint.h"

namespace bb::game {

namespace {
const bool registered =
    TypeBuilder<Spawnhold>("Spawnhold")
        .Field("SpawnableObject", &Spawnhold::SpawnableObject, FieldHint::Template)
        .Field("PoolSize", &Spawnhold::PoolSize, FieldRange{0, 10000})
        .Field("LifeTime", &Spawnhold::LifeTime)
        .Field("RecycleOldObjects", &Spawnhold::RecycleOldObjects)
        .Field("SharedPool", &Spawnhold::SharedPool)
        .Field("ShowExcessionWarnings", &Spawnhold::ShowExcessionWarnings)
        .Field("SpawnPosition", &Spawnhold::SpawnPosition, FieldHint::Transform)
        .Field("ApplyPosition", &Spawnhold::ApplyPosition)
        .Field("PositionOffsets", &Spawnhold::PositionOffsets)
        .Field("ApplyRotation", &Spawnhold::ApplyRotation)
        .Field("ApplyScale", &Spawnhold::ApplyScale)
        .Field("ApplyForceOnSpawn", &Spawnhold::ApplyForceOnSpawn)
        .Field("Force", &Spawnhold::Force)
        .Enum("ForceMode", &Spawnhold::ForceMode, {{"Force", 0}, {"Impulse", 1}})
        .Field("BurstForce", &Spawnhold::BurstForce)
        .Op("CallObject", static_cast<void (Spawnhold::*)(int32_t)>(&Spawnhold::CallObject))
        // Authored event arguments do not tell a count from an object id, so
        // the transform form of the call has a name of its own.
        .Op("CallObjectAt", static_cast<void (Spawnhold::*)(Handle<SceneObject>)>(&Spawnhold::CallObject))
        .Op("ChangeSpawnLocation",
            static_cast<void (Spawnhold::*)(Handle<SceneObject>)>(&Spawnhold::ChangeSpawnLocation))
        .Done();

const char* const kNoRigidBody = "No rigid body was found on the object to call, when there is a setting for force.";
const char* const kNoSpawnPosition =
    "Pooler was invoked to call an object, but there is no spawn position to do the spawn the object into.";
const char* const kNoRestraint =
    "A pooler was invoked to call an object, but all the position restraints are inactive, please active at least "
    "one.";
const char* const kExceeded =
    "Pooler calls exceeded the limit of the pool size. Either increase the pool size or make sure the objects "
    "disable themselves after a shorter lifetime.";
const char* const kNoCopies =
    "Pooler was invoked to recycle an object, but its pool holds no copies yet; the call is dropped.";

// The template's own name: the last part of its path.
std::string TemplateName(const std::string& path) {
    // "a/b/Crate" gives "Crate"; a path without a slash is returned whole.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
// A copy of the template, or null (the reason logged) when its file is bad.
SceneObject* Instantiate(const std::string& path) {
    try {
        return &InstantiateTemplate(path);
    } catch (const ContentError& e) {
        // A bad template is turned into a log line and a null here, so the error does not escape
        // through OnCreate.
        EngineLog().Error(std::string("Spawnhold: no copies made: ") + e.what());
        return nullptr;
    }
}
}  // namespace

void Spawnhold::OnCreate() {
    (void)registered;
    // A pooler with a live SharedPool makes no copies of its own. The owner may be created after
    // this one, hence the wait when its pool is not ready.
    if (Spawnhold* owner = SharedPool.Get()) {
        if (owner->PoolCreated)
            TakeShared(*owner);
        else
            StartRoutine(WaitForOtherListInit(SharedPool));
        return;
    }
    CreatePool();
}

// Copies the owner's handles and record pointers, not the objects behind them. Appending in the
// owner's order to empty lists keeps a copy's sibling index valid here too. Bodies arrive only if
// the owner gathered them, which depends on its own ApplyForceOnSpawn.
void Spawnhold::TakeShared(const Spawnhold& owner) {
    PoolContents.insert(PoolContents.end(), owner.PoolContents.begin(), owner.PoolContents.end());
    lifeTimeDatas.insert(lifeTimeDatas.end(), owner.lifeTimeDatas.begin(), owner.lifeTimeDatas.end());
    if (ApplyForceOnSpawn) rigidbodies.insert(rigidbodies.end(), owner.rigidbodies.begin(), owner.rigidbodies.end());
}

// The handle is taken by value because the routine outlives the call that starts it, and it is
// read again each frame since the owner may be destroyed meanwhile.
Routine Spawnhold::WaitForOtherListInit(Handle<Spawnhold> anotherPooler) {
    for (;;) {
        Spawnhold* other = anotherPooler.Get();
        if (!other) co_return;  // the owner is gone: there is nothing left to share
        if (other->PoolCreated) {
            TakeShared(*other);
            co_return;
        }
        co_await NextFrame{};
    }
}

std::string Spawnhold::SourceName() const {
    if (const SceneObject* source = SpawnableSource.Get()) return source->Name();
    return TemplateName(SpawnableObject);
}

// Makes the copies once; PoolCreated turns a second call into a no-op. A live SpawnableSource
// takes precedence over the SpawnableObject path.
void Spawnhold::CreatePool() {
    if (PoolCreated) return;
    World& world = Object().GetWorld();
    SceneObject& holder = world.CreateObject("[POOLER]_" + SourceName());
    const std::string copyName = "[POOLED]_" + SourceName() + "_";
    const SceneObject* source = SpawnableSource.Get();
    const bool any = source || !SpawnableObject.empty();
    if (!any && PoolSize > 0)
        EngineLog().Error("Spawnhold on '" + Object().Name() + "': field 'SpawnableObject' names no template to copy");
    for (int32_t i = 0; i < PoolSize && any; ++i) {
        SceneObject* made = source ? &world.Clone(*source) : Instantiate(SpawnableObject);
        // The same path would fail for the remaining copies too, so the loop stops and keeps what
        // it has.
        if (!made) break;
        SceneObject& copy = *made;
        // Inactive means free, so a new copy must be switched off before the pool can offer it.
        copy.SetActive(false);
        copy.SetName(copyName + std::to_string(i));
        // The holder is new and gets its children in loop order, so copy i has sibling index i,
        // the same as its place in PoolContents and lifeTimeDatas. Reordering or reparenting
        // copies later would break that match.
        copy.SetParent(&holder, true);
        PoolContents.emplace_back(&copy);
        if (LifeTime > 0.0f) lifeTimeDatas.push_back(std::make_shared<LifeTimeData>());
        if (ApplyForceOnSpawn) {
            if (PlanarBody* body = copy.GetComponent<PlanarBody>())
                rigidbodies.emplace_back(body);
            else
                EngineLog().Error(kNoRigidBody);
        }
    }
    // Set even when no copies were made, so that poolers waiting on this one end their wait.
    PoolCreated = true;
}

// Searches in pool order and skips handles whose object has been destroyed, so a shrunken pool
// still works.
SceneObject* Spawnhold::FirstInactiveObject() const {
    for (const Handle<SceneObject>& h : PoolContents)
        if (SceneObject* o = h.Get(); o && !o->ActiveSelf()) return o;
    return nullptr;
}

SceneObject* Spawnhold::FirstActiveObject() const {
    for (const Handle<SceneObject>& h : PoolContents)
        if (SceneObject* o = h.Get(); o && o->ActiveSelf()) return o;
    return nullptr;
}

// Copies the chosen parts of the target transform; offset counts only with ApplyPosition. With all
// three switches off it returns false, and the callers then drop the call with the copy still
// inactive.
bool Spawnhold::Place(SceneObject& copy, const Transform& at, const glm::vec3& offset) {
    Transform& t = copy.GetTransform();
    if (ApplyPosition) t.SetPosition(at.Position() + offset);
    if (ApplyRotation) t.SetRotation(at.Rotation());
    if (ApplyScale) t.SetLocalScale(at.LocalScale());
    if (ApplyPosition || ApplyRotation || ApplyScale) return true;
    EngineLog().Error(kNoRestraint);
    return false;
}

// Puts a placed copy into use. Activation marks it as taken, so the next search for a free copy
// passes over it. The index must be the copy's place in the pool, as it selects the life record.
void Spawnhold::Release(SceneObject& copy, int32_t index) {
    copy.SetActive(true);
    lastCalled_.emplace_back(&copy);
    if (ApplyForceOnSpawn) ApplyForces(index);
    const Spawnhold* owner = SharedPool.Get();
    // A borrowed copy lives by the owner's LifeTime, not this pooler's, since the records came
    // from the owner.
    const float life = owner ? owner->LifeTime : LifeTime;
    if (life <= 0.0f) return;
    // Records exist only when the owner's LifeTime was above 0 when it made its copies.
    if (index < 0 || size_t(index) >= lifeTimeDatas.size()) return;
    LifeTimeData& record = *lifeTimeDatas[size_t(index)];
    record.Object = &copy;
    // Whichever pooler started the old timer, it must not cut this new life short.
    if (record.ObjectLifeRoutine) Ctx().routines.Stop(record.ObjectLifeRoutine);
    record.ObjectLifeRoutine = StartRoutine(Lifetime(&copy, life));
}

bool Spawnhold::NothingToRecycle() const {
    if (FirstActiveObject()) return false;
    // Calling again would find no free copy again, for ever.
    EngineLog().Warning(kNoCopies);
    return true;
}

// Only the two public forms clear lastCalled_; the recursive helpers append, so the list covers
// the whole request, including its recycled part.
void Spawnhold::CallObject(int32_t timesToCall) {
    lastCalled_.clear();
    CallCounted(timesToCall);
}

void Spawnhold::CallObject(Handle<SceneObject> position) {
    lastCalled_.clear();
    CallAt(position);
}

// With 3 free copies, recycling on and 5 asked for, the loop releases copies 0, 1 and 2, leaving a
// shortfall of 2. Copies 0 and 1 are then switched off, and the recursive call releases them
// again.
void Spawnhold::CallCounted(int32_t timesToCall) {
    if (timesToCall <= 0) return;
    int32_t i = 0;
    while (i < timesToCall) {
        SceneObject* copy = FirstInactiveObject();
        if (!copy) break;
        const int32_t index = copy->SiblingIndex();
        const SceneObject* spawn = SpawnPosition.Get();
        if (!spawn) {
            EngineLog().Warning(kNoSpawnPosition);
            return;
        }
        // The remaining copies would meet the same switches, so one failed placement ends the
        // whole request.
        if (!Place(*copy, spawn->GetTransform(), PositionOffsets)) return;
        Release(*copy, index);
        ++i;
    }
    if (i >= timesToCall) return;
    const int32_t shortfall = timesToCall - i;
    if (!RecycleOldObjects) {
        if (ShowExcessionWarnings) EngineLog().Warning(kExceeded);
        return;
    }
    if (NothingToRecycle()) return;
    // Frees copies in pool order, which need not be the order they were handed out. If the
    // shortfall exceeds the active copies, the recursion frees them again for the rest.
    for (int32_t k = 0; k < shortfall; ++k)
        if (SceneObject* active = FirstActiveObject()) active->SetActive(false);
    CallCounted(shortfall);
}

void Spawnhold::CallAt(Handle<SceneObject> position) {
    SceneObject* copy = FirstInactiveObject();
    if (!copy) {
        if (RecycleOldObjects && !NothingToRecycle()) {
            // Not null here: NothingToRecycle has just found an active copy.
            FirstActiveObject()->SetActive(false);
            CallAt(position);
        }
        if (ShowExcessionWarnings) EngineLog().Warning(kExceeded);
        return;
    }
    const int32_t index = copy->SiblingIndex();
    const SceneObject* at = position.Get();
    if (!at) {
        // A dead transform would have nowhere to put the copy; the copy stays free.
        EngineLog().Warning(std::string(kNoSpawnPosition));
        return;
    }
    // PositionOffsets belongs to SpawnPosition calls; a copy called to a given transform lands
    // exactly on it.
    if (!Place(*copy, at->GetTransform(), glm::vec3(0.0f))) return;
    Release(*copy, index);
}

void Spawnhold::ChangeSpawnLocation(Handle<SceneObject> transform) { SpawnPosition = transform; }

void Spawnhold::ChangeSpawnLocation(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    // This pooler's own object becomes the spawn point, so the lines below move, turn and scale
    // that object itself.
    SpawnPosition = &Object();
    Transform& t = GetTransform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    t.SetLocalScale(scale);
}

void Spawnhold::ApplyForces(int32_t indexOfObject) {
    // The list is indexed by the copy's place in the pool; a copy without a
    // body (logged at creation) leaves nothing to push.
    if (indexOfObject < 0 || size_t(indexOfObject) >= rigidbodies.size()) return;
    PlanarBody* body = rigidbodies[size_t(indexOfObject)].Get();
    if (!body) return;
    glm::vec2 push = Force;
    // A Force of (4, 10) gives a sideways push between -4 and 4 and an upward one between 5 and
    // 10. Without BurstForce the push is Force unchanged.
    if (BurstForce) {
        Random& r = EngineRandom();
        push.x = r.Range(-Force.x, Force.x);
        push.y = r.Range(0.5f * Force.y, Force.y);
    }
    body->AddForce(push, ForceMode);
}

// Waits, then switches the copy off, which returns it to the pool. The handle gives null if the
// copy was destroyed during the wait.
Routine Spawnhold::Lifetime(Handle<SceneObject> objectToDisable, float Time) {
    co_await WaitSeconds{Time};
    if (SceneObject* o = objectToDisable.Get()) o->SetActive(false);
}

}  // namespace bb::game
