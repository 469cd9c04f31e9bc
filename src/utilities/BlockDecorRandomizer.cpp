/*
 * Applies random choices to a list of decor records, each of which can show a child, move its
 * object and turn it. Every record runs its enabled steps in a fixed order and draws from the
 * engine's shared random generator, so the order of records and steps decides which numbers each
 * one gets.
 */
#include "src/utilities/BlockDecorRandomizer.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Random.h"

namespace bb::game {

namespace {
using Decor = BlockDecorRandomizer::DecorData;
const bool registeredRecord = RecordBuilder<Decor>("BlockDecorRandomizer.DecorData")
                                  .Field("objectToRandomize", &Decor::objectToRandomize, FieldHint::Transform)
                                  .Field("randomizeChild", &Decor::randomizeChild)
                                  .Field("sometimesDisableAll", &Decor::sometimesDisableAll)
                                  .Field("objectChildren", &Decor::objectChildren)
                                  .Field("randomizePosition", &Decor::randomizePosition)
                                  .Field("positions", &Decor::positions, FieldHint::Transform)
                                  .Field("randomizeRotation", &Decor::randomizeRotation)
                                  .Field("randomRotationRange", &Decor::randomRotationRange)
                                  .Done();
const bool registered = TypeBuilder<BlockDecorRandomizer>("BlockDecorRandomizer")
                            .Field("decorDatas", &BlockDecorRandomizer::decorDatas)
                            .Op("PerformRandomization", &BlockDecorRandomizer::PerformRandomization)
                            .Done();

// An index from 0 to count - 2: the last entry is left out (with one entry, 0).
int32_t AllButLast(size_t count) { return EngineRandom().Range(0, int32_t(count) - 1); }
}  // namespace

void BlockDecorRandomizer::PerformRandomization() {
    (void)registered;
    (void)registeredRecord;
    for (DecorData& d : decorDatas) d.PerformRandomization();
}

void Decor::PerformRandomization() {
    // A record without its object draws no random numbers at all, not even for its children.
    if (objectToRandomize.Missing()) return;
    if (randomizeChild) RandomizeChildInParent();
    if (randomizePosition) RandomizeLocalPos();
    if (randomizeRotation) RandomizeLocalRot();
}

void Decor::RandomizeChildInParent() {
    // An empty list has nothing to show; the record needs one element at least.
    if (objectChildren.empty()) return;
    for (size_t i = 1; i < objectChildren.size(); ++i)
        if (SceneObject* o = objectChildren[i].Get()) o->SetActive(false);
    // The upper bound is excluded, so r is 0 to 4 and r < 2 leaves the children hidden in two
    // cases out of five. The number is drawn even when the flag is off.
    const int32_t r = EngineRandom().Range(0, 5);
    if (r < 2 && sometimesDisableAll) return;
    // With four entries the index is 0, 1 or 2; a single entry gives 0.
    if (SceneObject* o = objectChildren[size_t(AllButLast(objectChildren.size()))].Get()) o->SetActive(true);
}

void Decor::RandomizeLocalPos() {
    // Without this check an empty list would be indexed at 0.
    if (positions.empty()) return;
    const SceneObject* at = positions[size_t(AllButLast(positions.size()))].Get();
    SceneObject* target = objectToRandomize.Get();
    // The world position is copied, so the marker and the object may have different parents.
    if (at && target) target->GetTransform().SetPosition(at->GetTransform().Position());
}

void Decor::RandomizeLocalRot() {
    // Drawn before the target is looked up. The range {0, 90} gives a turn between 0 and 90
    // degrees, and the x and z angles are reset to 0 rather than kept.
    const float angle = EngineRandom().Range(randomRotationRange.x, randomRotationRange.y);
    if (SceneObject* target = objectToRandomize.Get()) target->GetTransform().SetEulerAngles({0.0f, angle, 0.0f});
}

}  // namespace bb::game
