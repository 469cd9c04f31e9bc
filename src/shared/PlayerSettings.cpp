/*
 * Builds a settings value from stored integers, using a default where a key is absent.
 * Out-of-range numbers are corrected in the returned copy only, as the store is const here.
 */
#include "src/shared/PlayerSettings.h"

#include <algorithm>

#include "engine/storage/PrefsStore.h"

namespace bb::game {

PlayerSettings PlayerSettings::Read(const PrefsStore& prefs) {
    PlayerSettings s;
    const auto get = [&](const char* key, int fallback) { return prefs.Peek(key).value_or(fallback); };
    s.musicVolume = std::clamp(get(kMusicVolume, kDefaultMusicVolume), 0, 100);
    s.effectsVolume = std::clamp(get(kEffectsVolume, kDefaultEffectsVolume), 0, 100);
    s.vibration = get(kVibration, 1) != 0;
    s.cameraShake = get(kCameraShake, 1) != 0;
    s.fullScreen = get(kFullScreen, 0) != 0;
    const int cap = get(kFrameCap, kDefaultFrameCap);
    // 0 passes through as no cap; 15 and 1000 are kept, but 14, 1001 or -5 gives 60.
    s.frameCap = cap == 0 ? 0 : cap < 15 || cap > 1000 ? kDefaultFrameCap : cap;
    s.colourSafe = get(kColourSafe, 0) != 0;
    return s;
}

}  // namespace bb::game
