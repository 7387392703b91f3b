#pragma once
// The headless audio device: nothing is heard. It keeps its sources as a real device would, on
// the virtual clock, so that isPlaying answers alike and a source that is never given back runs
// into the same limit as the desktop's device.

#include <cstdint>
#include <map>
#include <optional>

#include "backends/common/voices.h"
#include "engine/backend.h"

namespace zv::headless {

class HeadlessAudio final : public engine::AudioDevice, private backends::Voices::Output {
  public:
    struct Source {
        ClipId clip = 0;
        bool loop = false;
        float gain = 1;
        float pitch = 1;
        bool playing = false;
        double startedAt = 0;
    };

    HeadlessAudio();
    ~HeadlessAudio() override;
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;

    // Moves the virtual clock on; a clip that is not looping ends when its length has passed.
    void advance(double seconds) override;

    void play(std::uint32_t source, ClipId clip, bool loop, float volume, float pitch = 1) override;
    void stop(std::uint32_t source) override;
    void release(std::uint32_t source) override;
    void setVolume(std::uint32_t source, float volume) override;
    bool isPlaying(std::uint32_t source) const override;
    void oneShot(ClipId clip, float volume) override;
    void setListener(float volume, bool paused) override;
    engine::AudioStats stats() const override { return voices_.stats(); }

    // The device's own sources by handle, as a desktop device would hold them.
    const std::map<std::uint32_t, Source>& sources() const { return sources_; }
    int oneShots() const { return oneShots_; }
    float listenerVolume() const { return listenerVolume_; }
    bool listenerPaused() const { return listenerPaused_; }

  private:
    std::optional<std::uint32_t> makeSource() override;
    void freeSource(std::uint32_t handle) override;
    void start(std::uint32_t handle, ClipId clip, bool loop, float gain, float pitch) override;
    void halt(std::uint32_t handle) override;
    void setGain(std::uint32_t handle, float gain) override;
    bool sounding(std::uint32_t handle) const override;

    std::map<std::uint32_t, Source> sources_;
    std::uint32_t nextHandle_ = 1;
    backends::Voices voices_{*this};
    double now_ = 0;
    int oneShots_ = 0;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
};

}  // namespace zv::headless
