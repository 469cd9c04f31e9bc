#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace bb {
class PrefsStore;
}

namespace bb::game {

// The player's settings, kept in the preference store beside the progress
// (so they are written as safely): the keys, their defaults and the values
// the settings panel steps through. The window, the mixer and the effects
// read the same keys.
struct PlayerSettings {
    static constexpr const char* kMusicVolume = "MusicVolume";      // 0..100
    static constexpr const char* kEffectsVolume = "EffectsVolume";  // 0..100
    static constexpr const char* kVibration = "Vibration";          // 0/1
    static constexpr const char* kCameraShake = "CameraShake";      // 0/1
    static constexpr const char* kFullScreen = "FullScreen";        // 0/1
    static constexpr const char* kFrameCap = "FrameCap";            // frames a second; 0: no cap
    static constexpr const char* kColourSafe = "ColourSafe";        // 0/1
    static constexpr const char* kWindowW = "WindowW";              // points
    static constexpr const char* kWindowH = "WindowH";

    static constexpr int kDefaultMusicVolume = 80;
    static constexpr int kDefaultEffectsVolume = 100;
    static constexpr int kDefaultFrameCap = 60;
    // The frame caps offered, 0 standing for none.
    static constexpr std::array<int, 6> kFrameCaps = {30, 60, 90, 120, 144, 0};
    static constexpr std::array<int, 6> kVolumes = {0, 20, 40, 60, 80, 100};

    int musicVolume = kDefaultMusicVolume;
    int effectsVolume = kDefaultEffectsVolume;
    bool vibration = true;
    bool cameraShake = true;
    bool fullScreen = false;
    int frameCap = kDefaultFrameCap;
    bool colourSafe = false;

    // The settings as stored, each value brought into its range (a volume of
    // 250 reads 100, a negative frame cap reads the default). Reads without tracing.
    static PlayerSettings Read(const PrefsStore& prefs);
    // The next value of a list after current (wrapping; the first when current is not in it).
    template <std::size_t N>
    static int Next(const std::array<int, N>& values, int current) {
        for (std::size_t i = 0; i < N; ++i)
            if (values[i] == current) return values[(i + 1) % N];
        return values[0];
    }
};

}  // namespace bb::game
