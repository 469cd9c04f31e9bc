#pragma once
#include <cstdint>

#include "engine/core/objects/Component.h"
#include "engine/scene/EventList.h"
#include "engine/ui/UiEvent.h"

namespace bb {

// A clickable element. A click is a press and a release of the primary
// button (or a touch that begins and ends) over the same button; then the
// click listeners run, authored ones first. The button's object (or one of
// its children) needs a graphic that catches clicks.
class UiButton : public Component {
public:
    bool interactable = true;
    // Listeners from code, and from content through UiEvent's authored list.
    UiEvent<> onClick;
    // The calls content authored for a click ("onClick" in scene files); they run first.
    EventList clickCalls;

    // Runs the click as if the user had made it (bots, tests, authored events).
    void Click();

    void OnEnable() override;
    // Whether the button came on screen during this frame: the player, who
    // saw the frame before, cannot have pressed it yet.
    bool ShownThisFrame() const;
    // Whether a pointer press that began on this button is still held (the UI
    // system sets it), for a press animation.
    bool Held() const { return held_; }

private:
    friend class UiSystem;
    bool held_ = false;
    uint64_t shownFrame_ = ~uint64_t(0);
};

}  // namespace bb
