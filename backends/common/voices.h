#pragma once
// The bookkeeping shared by the audio devices: which device source plays which engine source.
// Short sounds (shots, one-shots) take a voice from a fixed pool; a looping source gets a device
// source of its own, freed when its owner goes. Stops and releases fade out on the device
// instead of cutting the wave. A device plugs in its sources through `Output`.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/backend.h"

namespace zv::backends {

// OpenAL Soft's default number of sources per device; the headless device has the same.
constexpr int kDeviceSourceLimit = 256;
constexpr int kPoolVoices = 32;
// A stop sets the source's gain to nothing once; the device itself glides there over one mixing
// update (OpenAL Soft's 1024 samples, 23 ms at 44.1 kHz; the page ramps alike), so the fade is as
// smooth at 20 frames a second as at 144.
constexpr double kStopFadeSeconds = 1024.0 / 44100;
// The source is halted only once that glide has been mixed: a halt cuts the wave where it is. The
// device mixes an update every 23 ms, so one has begun (with the gain at nothing) before this.
constexpr double kStopSettleSeconds = 0.03;
// Loops start from silence through a short rise so that they never start on a step.
constexpr double kLoopFadeInSeconds = 0.008;

class Voices {
  public:
    // What a device does with one of its own sources, named by a handle.
    class Output {
      public:
        virtual ~Output() = default;
        virtual std::optional<std::uint32_t> makeSource() = 0;
        virtual void freeSource(std::uint32_t handle) = 0;
        virtual void start(std::uint32_t handle, ClipId clip, bool loop, float gain,
                           float pitch) = 0;
        virtual void halt(std::uint32_t handle) = 0;
        virtual void setGain(std::uint32_t handle, float gain) = 0;
        // Playing, or held by a paused listener.
        virtual bool sounding(std::uint32_t handle) const = 0;
    };

    explicit Voices(Output& output);
    // Frees every device source it made; the output must still be alive.
    void clear();

    void play(std::uint32_t source, ClipId clip, bool loop, float volume, float pitch);
    void stop(std::uint32_t source);
    void release(std::uint32_t source);
    void setVolume(std::uint32_t source, float volume);
    bool isPlaying(std::uint32_t source) const;
    void oneShot(ClipId clip, float volume);
    // Moves the fades on.
    void advance(double seconds);
    // While held (a mute, a player away), short sounds are not started at all: played later
    // they would all come at once, long after their moment. Loops still start; the device keeps
    // them until it is heard again.
    void hold(bool held) { held_ = held; }

    engine::AudioStats stats() const { return stats_; }
    // Every device source held, for a listener pause.
    std::vector<std::uint32_t> handles() const;

  private:
    struct PoolVoice {
        std::uint32_t handle = 0;
        std::uint32_t owner = 0;  // the engine source it plays for; 0 for a one-shot
        std::uint64_t startedAs = 0;
        float volume = 0;
    };
    struct Fade {
        std::uint32_t handle;
        double left;
        bool free;  // a dedicated source whose owner has gone
    };

    std::optional<std::uint32_t> make();
    PoolVoice* pooled(std::uint32_t source);
    const PoolVoice* pooled(std::uint32_t source) const;
    PoolVoice* freeVoice();
    bool fading(std::uint32_t handle) const;
    void cancelFade(std::uint32_t handle);
    void fadeOut(std::uint32_t handle, bool free);
    void count();

    Output& output_;
    std::vector<PoolVoice> pool_;
    struct Dedicated {
        std::uint32_t handle;
        float volume;
    };
    std::map<std::uint32_t, Dedicated> dedicated_;
    std::vector<Fade> fades_;
    std::uint64_t starts_ = 0;
    engine::AudioStats stats_;
    int made_ = 0;
    bool held_ = false;
};

}  // namespace zv::backends
