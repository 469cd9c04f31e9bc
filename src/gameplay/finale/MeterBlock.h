#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "src/gameplay/effects/EffectLink.h"

namespace bb {
class BoxCollider;
class MeshRenderer;
class WorldText;
}  // namespace bb

namespace bb::game {

struct GameSettings;
class EventInvoker;
class MeterBlockPrepper;

// One numbered block of the meter path. The first block the final NPC's
// landing collider enters wins the level: it sinks, fires its effect, holds
// the final NPC between its stoppers, and after a delay turns the punch
// camera to its label while the run ends as won.
class MeterBlock : public Component {
public:
    // Authored.
    Handle<SceneObject> containers;             // the part that sinks
    Handle<WorldText> multDisplay;              // optional: "X {0}"
    std::vector<Handle<BoxCollider>> stoppers;  // on from the landing
    Handle<BoxCollider> finalBoundry;           // the path's end wall
    Handle<EventInvoker> fxOnEnd;               // optional: entry 1 is the landing effect

    void OnCreate() override;
    // The label shows from the punch zone on: from the lane, far off, the path's labels
    // would only stack into an unreadable column behind the score.
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;

    void SetValue(float v, glm::vec4 tint, MeterBlockPrepper& prepper);
    void ActivateLastCollider();
    // Called by name, winScoreMoveDelay after the landing: the camera turns to the label and the run ends won.
    void ZoomOutCamera();

    // How the label landed on stands out once the camera turns to it.
    static constexpr glm::vec4 kLandedLabelColor{1.0f, 0.84f, 0.25f, 1.0f};
    static constexpr float kLandedLabelLift = 1.2f;

    float multValue() const { return multValue_; }
    // "X 1.3" for 1.3: the value in its shortest decimal form.
    static std::string Label(float value);

private:
    EffectLink fxOnEnd_;  // fxOnEnd, linked in the creation step
    void UpdateView();
    // The name of the block this component belongs to ("Meter Block 7").
    const std::string& BlockName() const;
    static bool IsInLayerMask(const SceneObject& obj, int32_t maskValue);
    void GlowUpPlatformAndEnd();

    Handle<MeshRenderer> blockMat;
    float multValue_ = 0;
    const GameSettings* gameSettings = nullptr;
    Handle<MeterBlockPrepper> blockPrepper;
    bool warnedNoLock_ = false;
};

}  // namespace bb::game
