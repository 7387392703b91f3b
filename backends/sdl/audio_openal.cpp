#include "backends/sdl/audio_openal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "engine/resources.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#ifndef AL_LOOP_POINTS_SOFT
#define AL_LOOP_POINTS_SOFT 0x2015
#endif

namespace zv::desktop {

namespace {

// While the sound output is looked for, ALSA and OpenAL report every failed try on standard
// error (a machine without a sound card gets nine lines); the game says it once itself. Who
// sets ALSOFT_LOGLEVEL wants OpenAL's own account, and gets it.
class QuietStandardError {
  public:
    explicit QuietStandardError(bool quiet) {
        if (!quiet) return;
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
            if (saved_ >= 0) close(saved_);
            saved_ = -1;
        }
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

#if defined(__EMSCRIPTEN__)
// The page's OpenAL sets a gain at once, a step the ear hears as a click. The page glides to it
// as OpenAL Soft does (over 1024 samples) on the source's gain node, or the context's for 0.
EM_JS(void, zvGlideGain, (int source, float gain, int glide), {
    var ctx = AL.currentCtx;
    if (!ctx) return;
    var node = source ? ctx.sources[source] && ctx.sources[source].gain : ctx.gain;
    if (!node) return;
    var p = node.gain, now = ctx.audioCtx.currentTime;
    p.cancelScheduledValues(now);
    p.setValueAtTime(p.value, now);
    if (glide)
        p.linearRampToValueAtTime(gain, now + 1024 / 44100);
    else
        p.setValueAtTime(gain, now);
});
#endif

// A source's gain: at once for a start, gliding for a change while it plays.
void sourceGain(ALuint source, float gain, bool glide) {
#if defined(__EMSCRIPTEN__)
    zvGlideGain(int(source), std::max(gain, 0.0f), glide);
#else
    (void)glide;
    alSourcef(source, AL_GAIN, std::max(gain, 0.0f));
#endif
}

// How long the listener's glide is given before the sources are paused (or, coming back, before
// it glides up over the sources that play on at nothing): a few of the device's updates.
constexpr double kQuietSettleSeconds = 0.06;

bool stateIs(ALuint source, ALint state) {
    ALint now = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &now);
    return now == state;
}

}  // namespace

OpenALAudio::OpenALAudio() {
    // OpenAL's own log stays quiet for the rest of the run as well (its mixer thread reports
    // there too), unless someone asked for it.
    const bool logAsked = std::getenv("ALSOFT_LOGLEVEL") != nullptr;
    if (!logAsked) setenv("ALSOFT_LOGLEVEL", "0", 0);
    QuietStandardError quiet(!logAsked);
    openDevice();
}

void OpenALAudio::openDevice() {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        silentReason_ = "no audio device: the game runs silent";
        return;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        alcCloseDevice(device_);
        device_ = nullptr;
        silentReason_ = "no audio device: the game runs silent";
        return;
    }
    // A flat 2D game: every source sounds the same wherever it stands.
    alDistanceModel(AL_NONE);
    loopPoints_ = alIsExtensionPresent("AL_SOFT_loop_points");
    voices_ = std::make_unique<backends::Voices>(static_cast<Output&>(*this));
}

OpenALAudio::~OpenALAudio() {
    if (!context_) return;
    voices_->clear();
    voices_.reset();
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

ALuint OpenALAudio::buffer(ClipId clip, bool loop) {
    const engine::ClipData* data = engine::Resources::get().clip(clip);
    if (!data || data->samples.empty() || data->sampleRate <= 0) return 0;
    Buffer& b = buffers_[{clip, loop}];
    if (b.id && b.samples == data->samples.data() && b.count == data->samples.size()) return b.id;
    if (b.id) {
        // A buffer still queued on a source cannot be deleted; let go of it first.
        for (std::uint32_t id : voices_->handles()) {
            ALint attached = 0;
            alGetSourcei(id, AL_BUFFER, &attached);
            if (ALuint(attached) == b.id) {
                alSourceStop(id);
                alSourcei(id, AL_BUFFER, 0);
            }
        }
        alDeleteBuffers(1, &b.id);
        b = {};
    }
    const auto& samples = data->samples;
    const std::size_t rise = std::min<std::size_t>(
        samples.size() / 2, std::size_t(backends::kLoopFadeInSeconds * data->sampleRate));
    const bool intro = loop && loopPoints_ && rise > 0;
    scratch_.resize(samples.size() + (intro ? rise : 0));
    auto pcm = [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    };
    std::size_t at = 0;
    if (intro)
        for (std::size_t i = 0; i < rise; ++i) scratch_[at++] = pcm(samples[i] * float(i) / rise);
    for (std::size_t i = intro ? rise : 0; i < samples.size(); ++i)
        scratch_[at++] = pcm(samples[i]);
    if (intro)
        for (std::size_t i = 0; i < rise; ++i) scratch_[at++] = pcm(samples[i]);
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, scratch_.data(), ALsizei(scratch_.size() * 2),
                 data->sampleRate);
    if (intro) {
        const ALint points[2] = {ALint(rise), ALint(samples.size() + rise)};
        alBufferiv(id, AL_LOOP_POINTS_SOFT, points);
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        buffers_.erase({clip, loop});
        return 0;
    }
    b = {id, samples.data(), samples.size()};
    return id;
}

void OpenALAudio::prepare(ClipId clip, bool loop) {
    if (available()) buffer(clip, loop);
}

std::optional<std::uint32_t> OpenALAudio::makeSource() {
    ALuint id = 0;
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return std::nullopt;
    return id;
}

void OpenALAudio::freeSource(std::uint32_t handle) {
    stopWaiting(handle);
    std::erase(held_, ALuint(handle));
    ALuint id = handle;
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    alDeleteSources(1, &id);
}

void OpenALAudio::start(std::uint32_t handle, ClipId clip, bool loop, float gain, float pitch) {
    const ALuint src = handle;
    stopWaiting(handle);
    // A loop whose samples are still being made (the music, made while the game runs) starts
    // when they are: the frame does not wait for them.
    if (loop && !engine::Resources::get().clipMade(clip)) {
        alSourceStop(src);
        waiting_.push_back({handle, clip, gain, pitch});
        return;
    }
    const ALuint buf = buffer(clip, loop);
    alSourceStop(src);
    std::erase(held_, src);
    if (!buf) return;
    alSourcei(src, AL_BUFFER, ALint(buf));
    alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    sourceGain(src, gain, false);
    alSourcef(src, AL_PITCH, std::clamp(pitch, 0.5f, 2.0f));
    // A loop started while the game is quiet waits for it to be heard (short sounds are not
    // started then at all).
    if (hearing_ == Hearing::Quieting || hearing_ == Hearing::Quiet)
        held_.push_back(src);
    else
        alSourcePlay(src);
}

void OpenALAudio::halt(std::uint32_t handle) {
    stopWaiting(handle);
    std::erase(held_, ALuint(handle));
    alSourceStop(ALuint(handle));
}

void OpenALAudio::setGain(std::uint32_t handle, float gain) {
    for (Waiting& w : waiting_)
        if (w.handle == handle) w.gain = gain;
    sourceGain(ALuint(handle), gain, true);
}

bool OpenALAudio::sounding(std::uint32_t handle) const {
    for (const Waiting& w : waiting_)
        if (w.handle == handle) return true;
    if (std::find(held_.begin(), held_.end(), ALuint(handle)) != held_.end()) return true;
    return stateIs(ALuint(handle), AL_PLAYING) || stateIs(ALuint(handle), AL_PAUSED);
}

void OpenALAudio::advance(double seconds) {
    if (voices_) voices_->advance(seconds);
    if (hearing_ == Hearing::Quieting || hearing_ == Hearing::Returning) {
        hearingLeft_ -= seconds;
        if (hearingLeft_ <= 0) {
            if (hearing_ == Hearing::Quieting) {
                // Only single-source calls: the page's OpenAL breaks in the ones taking a list.
                for (std::uint32_t id : voices_->handles())
                    if (stateIs(id, AL_PLAYING)) {
                        alSourcePause(id);
                        held_.push_back(id);
                    }
                hearing_ = Hearing::Quiet;
            } else {
                listenerGain(volume_);
                hearing_ = Hearing::Heard;
            }
        }
    }
    if (waiting_.empty()) return;
    for (const Waiting& w : std::vector<Waiting>(waiting_))
        if (engine::Resources::get().clipMade(w.clip))
            start(w.handle, w.clip, true, w.gain, w.pitch);
}

void OpenALAudio::stopWaiting(std::uint32_t handle) {
    std::erase_if(waiting_, [handle](const Waiting& w) { return w.handle == handle; });
}

void OpenALAudio::play(std::uint32_t number, ClipId clip, bool loop, float volume, float pitch) {
    if (voices_) voices_->play(number, clip, loop, volume, pitch);
}

void OpenALAudio::stop(std::uint32_t number) {
    if (voices_) voices_->stop(number);
}

void OpenALAudio::release(std::uint32_t number) {
    if (voices_) voices_->release(number);
}

void OpenALAudio::setVolume(std::uint32_t number, float volume) {
    if (voices_) voices_->setVolume(number, volume);
}

bool OpenALAudio::isPlaying(std::uint32_t number) const {
    return voices_ && voices_->isPlaying(number);
}

void OpenALAudio::oneShot(ClipId clip, float volume) {
    if (voices_) voices_->oneShot(clip, volume);
}

engine::AudioStats OpenALAudio::stats() const {
    return voices_ ? voices_->stats() : engine::AudioStats{};
}

void OpenALAudio::setListener(float volume, bool paused) {
    volume_ = std::max(volume, 0.0f);
    paused_ = paused;
    hear();
}

void OpenALAudio::setAway(bool away) {
    away_ = away;
    hear();
}

void OpenALAudio::listenerGain(float gain) {
#if defined(__EMSCRIPTEN__)
    zvGlideGain(0, gain, true);
#else
    alListenerf(AL_GAIN, gain);
#endif
}

void OpenALAudio::hear() {
    if (!context_) return;
    const bool quiet = paused_ || away_;
    voices_->hold(quiet);
    switch (hearing_) {
        case Hearing::Heard:
            listenerGain(quiet ? 0 : volume_);
            if (quiet) hearing_ = Hearing::Quieting, hearingLeft_ = kQuietSettleSeconds;
            break;
        case Hearing::Quieting:
            if (quiet) break;
            // Back before anything was paused: the listener glides back up.
            for (ALuint id : held_) alSourcePlay(id);
            held_.clear();
            listenerGain(volume_);
            hearing_ = Hearing::Heard;
            break;
        case Hearing::Quiet:
            if (quiet) break;
            for (ALuint id : held_) alSourcePlay(id);
            held_.clear();
            hearing_ = Hearing::Returning, hearingLeft_ = kQuietSettleSeconds;
            break;
        case Hearing::Returning:
            if (!quiet) break;
            // Playing at nothing still: quiet again at once.
            hearing_ = Hearing::Quieting, hearingLeft_ = 0;
            break;
    }
}

}  // namespace zv::desktop
