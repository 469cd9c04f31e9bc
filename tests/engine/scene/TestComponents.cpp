/*
 * Registers the test components and a record type with the reflection builders, and implements the
 * hooks that leave a trace of what the engine called. Registration happens as a side effect of
 * initialising the namespace-scope constants, before any test asks for a type by name. Journal
 * hooks and the scene-loaded handler append to one list held by the current context, so a test can
 * read the order of calls across objects from it.
 */
#include "tests/engine/scene/TestComponents.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/scene/SceneManager.h"

namespace bb::test {

namespace {
const bool entry = RecordBuilder<ProbeEntry>("ProbeEntry")
                       .Field("Label", &ProbeEntry::Label)
                       .Field("who", &ProbeEntry::who)
                       .Field("UEvent", &ProbeEntry::UEvent)
                       .Done();
// Must stay above probe: constants in one file are initialised in the order written, and probe's
// initialiser reads this table for both mode and modes. The numbers match ProbeMode, so "Angry"
// stands for 7, not for its position 1.
const EnumNames kModes{{"Calm", 0}, {"Angry", 7}};
// Probe::pings is not registered, so the effect of Ping shows only in the C++ member.
const bool probe = TypeBuilder<Probe>("Probe")
                       .Field("flag", &Probe::flag)
                       .Field("count", &Probe::count)
                       .Field("speed", &Probe::speed)
                       .Field("text", &Probe::text)
                       .Enum("mode", &Probe::mode, kModes)
                       .Field("v2", &Probe::v2)
                       .Field("v3", &Probe::v3)
                       .Field("v4", &Probe::v4)
                       .Field("tint", &Probe::tint, FieldHint::Color)
                       .Field("turn", &Probe::turn)
                       .Field("angles", &Probe::angles, FieldHint::Euler)
                       .Field("mask", &Probe::mask, FieldHint::Mask)
                       .Field("umask", &Probe::umask)
                       .Field("other", &Probe::other)
                       .Field("spot", &Probe::spot, FieldHint::Transform)
                       .Field("anyComponent", &Probe::anyComponent)
                       .Field("probe", &Probe::probe)
                       .Field("prefab", &Probe::prefab, FieldHint::Template)
                       .Field("font", &Probe::font, FieldHint::Asset)
                       .Field("onHit", &Probe::onHit)
                       .Field("weights", &Probe::weights)
                       .Enum("modes", &Probe::modes, kModes)
                       .Field("targets", &Probe::targets)
                       .Field("entries", &Probe::entries)
                       .Field("grid", &Probe::grid)
                       .Op("Ping", &Probe::Ping)
                       .Op("Add", &Probe::Add)
                       .Op("Say", &Probe::Say)
                       .Op("Point", &Probe::Point)
                       .Done();
const bool listener = TypeBuilder<SceneListener>("SceneListener").Done();
const bool journal = TypeBuilder<Journal>("Journal").Field("value", &Journal::value).Done();

struct JournalLines {
    std::vector<std::string> lines;
};
}  // namespace

// Returns a reference to the stored list, so callers append to it in place.
std::vector<std::string>& Journal::Lines() { return Ctx().Statics<JournalLines>().lines; }
void Journal::OnCreate() { Lines().push_back(Object().Name() + ".Create"); }
void Journal::OnEnable() { Lines().push_back(Object().Name() + ".Enable"); }
void Journal::OnStart() { Lines().push_back(Object().Name() + ".Start"); }
void Journal::OnDestroy() { Lines().push_back(Object().Name() + ".Destroy"); }

void SceneListener::OnCreate() {
    // Removing this object's own entry first keeps a repeated OnCreate from adding a second
    // handler beside the first.
    SceneManager::SceneLoaded().Unsubscribe(this, "Heard");
    // The handler captures nothing; the object and "Heard" only identify the subscription for
    // removal.
    SceneManager::SceneLoaded().Subscribe(this, "Heard", [](Scene& s, LoadMode m) {
        Journal::Lines().push_back("loaded " + s.name + " " + LoadModeName(m));
    });
}
void SceneListener::OnDestroy() { SceneManager::SceneLoaded().Unsubscribe(this, "Heard"); }

}  // namespace bb::test
