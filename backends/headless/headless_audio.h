#pragma once
// The headless audio device: nothing is heard; it keeps what each source was asked
// to do so that isPlaying answers as a real device would on the virtual clock.

#include <cstdint>
#include <map>

#include "engine/backend.h"

namespace zv::headless {

class HeadlessAudio final : public engine::AudioDevice {
  public:
    struct Source {
        ClipId clip = 0;
        bool loop = false;
        float volume = 1;
        bool playing = false;
        double startedAt = 0;
    };

    // Moves the virtual clock on; a clip that is not looping ends when its length has passed.
    void advance(double seconds) { now_ += seconds; }

    void play(std::uint32_t source, ClipId clip, bool loop, float volume) override;
    void stop(std::uint32_t source) override;
    void setVolume(std::uint32_t source, float volume) override;
    bool isPlaying(std::uint32_t source) const override;
    void oneShot(ClipId clip, float volume) override;
    void setListener(float volume, bool paused) override;

    const std::map<std::uint32_t, Source>& sources() const { return sources_; }
    int oneShots() const { return oneShots_; }
    float listenerVolume() const { return listenerVolume_; }
    bool listenerPaused() const { return listenerPaused_; }

  private:
    std::map<std::uint32_t, Source> sources_;
    double now_ = 0;
    int oneShots_ = 0;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
};

}  // namespace zv::headless
