#pragma once
// The engine's audio device on OpenAL Soft. Without a sound device it stays silent
// and says why through silentReason(); the game plays on.

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/common/voices.h"
#include "engine/backend.h"

namespace zv::desktop {

class OpenALAudio final : public engine::AudioDevice, private backends::Voices::Output {
  public:
    OpenALAudio();
    ~OpenALAudio() override;
    OpenALAudio(const OpenALAudio&) = delete;
    OpenALAudio& operator=(const OpenALAudio&) = delete;

    bool available() const { return context_ != nullptr; }
    bool heard() const override { return available(); }
    const std::string& silentReason() const { return silentReason_; }

    // Moves the fades of stopped sounds on; called once a frame.
    void advance(double seconds) override;

    void play(std::uint32_t source, ClipId clip, bool loop, float volume, float pitch = 1) override;
    void stop(std::uint32_t source) override;
    void release(std::uint32_t source) override;
    void setVolume(std::uint32_t source, float volume) override;
    bool isPlaying(std::uint32_t source) const override;
    void oneShot(ClipId clip, float volume) override;
    void setListener(float volume, bool paused) override;
    void setAway(bool away) override;
    engine::AudioStats stats() const override;
    void prepare(ClipId clip, bool loop) override;

  private:
    void openDevice();
    struct Buffer {
        ALuint id = 0;
        const void* samples = nullptr;  // the data it was made from, to notice replacements
        std::size_t count = 0;
    };
    // A looping clip's buffer starts with a faded copy of its first milliseconds and loops
    // over the rest (OpenAL Soft's loop points), so it rises from silence once, then joins
    // seamlessly.
    ALuint buffer(ClipId clip, bool loop);

    std::optional<std::uint32_t> makeSource() override;
    void freeSource(std::uint32_t handle) override;
    void start(std::uint32_t handle, ClipId clip, bool loop, float gain, float pitch) override;
    void halt(std::uint32_t handle) override;
    void setGain(std::uint32_t handle, float gain) override;
    bool sounding(std::uint32_t handle) const override;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::string silentReason_;
    bool loopPoints_ = false;
    std::map<std::pair<ClipId, bool>, Buffer> buffers_;
    std::unique_ptr<backends::Voices> voices_;
    // Loops started before their samples were made: they start once made.
    struct Waiting {
        std::uint32_t handle;
        ClipId clip;
        float gain, pitch;
    };
    std::vector<Waiting> waiting_;
    void stopWaiting(std::uint32_t handle);

    // Quiet while the listener is paused (a mute) or the player is away. Going quiet, the
    // listener glides to nothing and only then are the sources paused (a pause cuts the wave);
    // coming back, they play on at nothing and only then does the listener glide up (a source
    // that starts playing starts at its full gain).
    enum class Hearing { Heard, Quieting, Quiet, Returning };
    void hear();
    void listenerGain(float gain);
    float volume_ = 1;
    bool paused_ = false, away_ = false;
    Hearing hearing_ = Hearing::Heard;
    double hearingLeft_ = 0;
    // The sources paused while quiet, and loops started then, to play on the return.
    std::vector<ALuint> held_;
    std::vector<std::int16_t> scratch_;
};

}  // namespace zv::desktop
