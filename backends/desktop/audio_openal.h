#pragma once
// The engine's audio device on OpenAL Soft. Without a sound device it stays silent
// and says why through silentReason(); the game plays on.

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend.h"

namespace zv::desktop {

class OpenALAudio final : public engine::AudioDevice {
  public:
    OpenALAudio();
    ~OpenALAudio() override;
    OpenALAudio(const OpenALAudio&) = delete;
    OpenALAudio& operator=(const OpenALAudio&) = delete;

    bool available() const { return context_ != nullptr; }
    const std::string& silentReason() const { return silentReason_; }

    void play(std::uint32_t source, ClipId clip, bool loop, float volume) override;
    void stop(std::uint32_t source) override;
    void setVolume(std::uint32_t source, float volume) override;
    bool isPlaying(std::uint32_t source) const override;
    void oneShot(ClipId clip, float volume) override;
    void setListener(float volume, bool paused) override;

  private:
    void openDevice();
    struct Buffer {
        ALuint id = 0;
        const void* samples = nullptr;  // the data it was made from, to notice replacements
        std::size_t count = 0;
    };
    ALuint buffer(ClipId clip);
    ALuint source(std::uint32_t number);
    void start(ALuint source, ALuint buffer, bool loop, float volume);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::string silentReason_;
    std::unordered_map<ClipId, Buffer> buffers_;
    std::unordered_map<std::uint32_t, ALuint> sources_;
    std::array<ALuint, 16> oneShots_{};
    std::size_t nextOneShot_ = 0;
    bool paused_ = false;
    std::vector<std::int16_t> scratch_;
};

}  // namespace zv::desktop
