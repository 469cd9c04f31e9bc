#pragma once
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class TextLabel;
class UiRect;
}  // namespace bb

namespace bb::game {

struct GameSettings;
class GameMechanicHandler;

// The finale's timing tap: from the punch zone to the punch a needle sweeps a
// bar to and fro, and one tap (a click, a touch or the space key) while it is
// in the green middle adds force to the punch, more in the narrow perfect
// zone. Only the first tap counts; a punch thrown before any tap counts as
// none. Each is written to the trace as a finale "Tap" line with the needle's
// place, the result and the force added. The settings' finaleTimingInput
// switches it on; without it Begin does nothing and the finale runs as ever.
class PunchTiming : public Component {
public:
    enum class Result { None, Miss, Good, Perfect };

    // Authored: the panel that is shown while the needle sweeps (hidden at
    // creation), the bar, its green and perfect zones, the needle and the
    // label that tells the tap's result.
    Handle<SceneObject> panel;
    Handle<UiRect> bar;
    Handle<UiRect> green;
    Handle<UiRect> perfect;
    Handle<UiRect> needle;
    Handle<TextLabel> resultText;

    void OnCreate() override;
    void OnFrame() override;

    // The punch zone: the needle starts from the bar's left end.
    void Begin();
    // The punch lands: a sweep still waiting for its tap ends with none.
    void Close();

    bool Sweeping() const { return sweeping_; }
    // The needle's place on the bar, 0 (left) to 1 (right).
    float NeedleAt() const { return at_; }
    // Whether the needle stands at the middle now, as near as a frame's step allows (for bots).
    bool NearMiddle() const;
    Result result() const { return result_; }

    // Where the needle stands after t seconds of a sweep of `sweep` seconds a way.
    static float NeedleAfter(double t, float sweep);
    // What a tap at `at` scores with these settings.
    static Result Judge(float at, const GameSettings& s);
    static float ForceOf(Result r, const GameSettings& s);
    static const char* Name(Result r);

private:
    void Resolve(Result r);
    void Layout();

    const GameSettings* gameSettings = nullptr;
    FindRef<GameMechanicHandler> mechanicHandler;
    bool sweeping_ = false;
    double time_ = 0;
    float at_ = 0;
    double hideAt_ = -1;
    Result result_ = Result::None;
};

}  // namespace bb::game
