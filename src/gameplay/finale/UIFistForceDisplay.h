#pragma once
#include <cstdint>
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class TextLabel;
class UiRect;
}  // namespace bb

namespace bb::game {

class PointsManager;

// The punch gauge of the in-game screen: a box with a fist and the score
// multiplier as "x{0}". It slides in at the end line, jumps each time the
// multiplier grows, and slides out when the punch is thrown.
class UIFistForceDisplay : public Component {
public:
    // Where the box rests, in canvas units of anchored x: shown, and hidden off the screen's edge.
    float shownX = 245.0f;
    float hiddenX = -245.0f;
    // How much larger the box jumps when the multiplier grows.
    float jump = 2.0f;

    // Authored, all required; an unset points holder is the play scenes' single one.
    Handle<UiRect> displayBox;
    Handle<TextLabel> forceTxt;
    Handle<PointsManager> pointsManager;

    void OnCreate() override;
    void OnStart() override;

    void DisplayPunchFist();
    void IncreasePunchSize();
    void HidePunchFist();

    // "x4" for a multiplier of 4.
    static std::string Label(int32_t mult);

private:
    void WriteLabel();
};

}  // namespace bb::game
