#pragma once
#include <cstdint>
#include <string>

namespace bb::game {

// What plays a component's labelled effect entries: the effect invoker in
// levels (EventInvoker), a stand-in in tests. Gameplay reaches it through an
// EffectLink, never by name.
class EffectPlayer {
public:
    // Fires the first entry with this label; no match does nothing.
    virtual void PlayLabel(const std::string& label) = 0;
    // Fires the entry at this position.
    virtual void PlayEntry(int32_t index) = 0;

protected:
    EffectPlayer() = default;
    EffectPlayer(const EffectPlayer&) = default;
    EffectPlayer& operator=(const EffectPlayer&) = default;
    ~EffectPlayer() = default;
};

}  // namespace bb::game
