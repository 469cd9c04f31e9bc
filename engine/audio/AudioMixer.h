#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Mix_Chunk;

namespace bb {

class Context;

// What a sound belongs to, for the player's volume settings: the music and
// the effects (everything else) each have a volume of their own.
enum class AudioBus : uint8_t { Effects = 0, Music = 1 };

// The sound device and its mixing channels, one per process (the device is
// a process-wide thing; engine contexts come and go above it). Each play
// takes a free channel under a fresh token, so a source can tell whether the
// channel it started is still its own after others have reused it. When the
// device cannot be opened everything here is a silent no-op.
class AudioMixer {
public:
    static AudioMixer& Get();

    // Opens the device once, mixing at this rate and number of channels; on
    // failure logs one warning and stays silent.
    bool Open(int rate = kRate, int channels = kChannels);
    static constexpr int kRate = 44100, kChannels = 2;
    // The rate and channels of the game's sounds: a device no one hears (a
    // headless run's) mixes at these, so no sound is resampled for it.
    static constexpr int kContentRate = 22050, kContentChannels = 1;
    bool IsOpen() const { return open_; }

    // Starts a chunk on a free channel (adding channels when all are busy);
    // returns the token of the play, or 0 when nothing could start. The
    // channel sounds at volume times its bus's volume.
    uint64_t Play(Mix_Chunk* chunk, bool loop, float volume, AudioBus bus = AudioBus::Effects);
    // Whether the play of this token still holds its channel and sounds.
    bool Sounding(uint64_t token) const;
    // These act only while the token's play still holds its channel.
    void Halt(uint64_t token);
    void Pause(uint64_t token);
    void Resume(uint64_t token);
    void SetVolume(uint64_t token, float volume);
    int ChannelCount() const { return int(channels_.size()); }
    // Holds the whole device (while the window is out of focus and the frame
    // loop waits), leaving every channel's own paused or playing state alone.
    void SetDevicePaused(bool paused);
    // Scales every channel's volume (0 mutes the game, 1 leaves each channel's own volume).
    // Kept while the device is closed and applied when it opens.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return master_; }
    // The volume of one bus (0..1, default 1), applied at once to the channels
    // playing on it; kept while the device is closed.
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const { return busVolume_[size_t(bus)]; }

private:
    int ChannelOf(uint64_t token) const;
    void ApplyVolume(int channel);

    // What each channel plays, as its last play set it.
    struct ChannelUse {
        uint64_t token = 0;  // the play that last took the channel
        float volume = 1.0f;
        AudioBus bus = AudioBus::Effects;
    };

    bool open_ = false;
    bool tried_ = false;
    float master_ = 1.0f;
    uint64_t nextToken_ = 1;
    float busVolume_[2] = {1.0f, 1.0f};
    std::vector<ChannelUse> channels_;
};

// Opens the sound device for the game (the dummy driver when headless and no
// driver is chosen). Audio sources work without it, silently.
void InstallAudio(Context& ctx);

}  // namespace bb
