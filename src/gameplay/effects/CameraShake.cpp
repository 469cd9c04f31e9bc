#include "src/gameplay/effects/CameraShake.h"

#include <cmath>

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/VirtualCamera.h"
#include "engine/storage/PrefsStore.h"
#include "src/shared/PlayerSettings.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<CameraShake>("CameraShake")
                            .Field("strength", &CameraShake::strength)
                            .Field("duration", &CameraShake::duration)
                            .Field("frequency", &CameraShake::frequency)
                            .Op("Shake", &CameraShake::Shake)
                            .Done();
}

void CameraShake::Shake() {
    (void)registered;
    // The player's setting: no shake at all when switched off.
    if (Prefs().Peek(PlayerSettings::kCameraShake).value_or(1) == 0) return;
    VirtualCamera* cam = VirtualCamera::Live();
    FollowFraming* f = cam ? dynamic_cast<FollowFraming*>(cam->GetBody()) : nullptr;
    if (!f) return;
    // A shake during a shake keeps the first rest offset.
    if (left_ <= 0 || framing_.Get() != f) {
        if (FollowFraming* old = framing_.Get(); old && left_ > 0) old->trackedObjectOffset = rest_;
        framing_ = f;
        rest_ = f->trackedObjectOffset;
    }
    left_ = duration;
}

void CameraShake::OnFrame() {
    if (left_ <= 0) return;
    FollowFraming* f = framing_.Get();
    left_ -= EngineClock().UnscaledDeltaTime();
    if (!f) return;
    if (left_ <= 0) {
        f->trackedObjectOffset = rest_;
        return;
    }
    // Dies out as the square of the time left, so the first jolts land hard and the end settles softly.
    const float fade = left_ / duration;
    const float phase = float(duration - left_) * frequency * 6.2831853f;
    f->trackedObjectOffset =
        rest_ + glm::vec3(std::sin(phase), 0.7f * std::sin(phase * 1.37f + 1.1f), 0) * strength * fade * fade;
}

}  // namespace bb::game
