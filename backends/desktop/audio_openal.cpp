/*
 * Plays the game's clips through OpenAL on two kinds of voices: numbered sources, made on first
 * use and steered by their number, and a fixed ring of one-shot voices that nobody can address
 * afterwards. Both get their samples from buffer(), which converts a clip once and keeps it until
 * its data is replaced, and both begin in start(). A null `context_` means there is no sound, and
 * the playback methods then return at once. `paused_` holds the listener's state, so that sounds
 * begun during a pause wait too.
 */
#include "backends/desktop/audio_openal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "engine/resources.h"

namespace zv::desktop {

namespace {

// While the sound output is looked for, ALSA and OpenAL report every failed try on standard
// error (a machine without a sound card gets nine lines); the game says it once itself. Who
// sets ALSOFT_LOGLEVEL wants OpenAL's own account, and gets it.
class QuietStandardError {
  public:
    explicit QuietStandardError(bool quiet) {
        if (!quiet) return;
        // Text already waiting in the stream belongs on the real standard error, so it goes out
        // before the switch.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // If any step fails, standard error stays as it was, and `saved_` at -1 tells the
        // destructor that there is nothing to restore.
        if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
            if (saved_ >= 0) close(saved_);
            saved_ = -1;
        }
        // Standard error now has its own reference to /dev/null, so this descriptor is no longer
        // needed.
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        // Anything still buffered from the quiet time must go to /dev/null before the real stream
        // returns, or it would appear after all.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

OpenALAudio::OpenALAudio() {
    // OpenAL's own log stays quiet for the rest of the run as well (its mixer thread reports
    // there too), unless someone asked for it.
    const bool logAsked = std::getenv("ALSOFT_LOGLEVEL") != nullptr;
    if (!logAsked) setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Lives until the constructor ends, so standard error is redirected just while the device is
    // opened.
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
    // A context that cannot be made current is useless. Both handles are released and set to null,
    // which makes available() false and keeps the destructor from freeing them again.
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
    alGenSources(ALsizei(oneShots_.size()), oneShots_.data());
    // OpenAL makes all the requested sources or none. With zeros here oneShot() does nothing,
    // while numbered sources can still be tried.
    if (alGetError() != AL_NO_ERROR) oneShots_.fill(0);
}

OpenALAudio::~OpenALAudio() {
    if (!context_) return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // holds. The context is detached before it is destroyed, and the device closes last.
    for (auto& [number, id] : sources_) {
        alSourceStop(id);
        alDeleteSources(1, &id);
    }
    for (ALuint id : oneShots_)
        if (id) {
            alSourceStop(id);
            alDeleteSources(1, &id);
        }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// Returns the OpenAL buffer for a clip, or 0 if the clip is missing, empty, has no valid rate or
// cannot be uploaded.
ALuint OpenALAudio::buffer(ClipId clip) {
    const engine::ClipData* data = engine::Resources::get().clip(clip);
    if (!data || data->samples.empty() || data->sampleRate <= 0) return 0;
    Buffer& b = buffers_[clip];
    // The data's address and length decide whether the cached buffer still fits; the samples
    // themselves are not compared.
    if (b.id && b.samples == data->samples.data() && b.count == data->samples.size()) return b.id;
    if (b.id) {
        // A buffer still queued on a source cannot be deleted; let go of it first.
        for (auto& [number, id] : sources_) {
            ALint attached = 0;
            alGetSourcei(id, AL_BUFFER, &attached);
            if (ALuint(attached) == b.id) {
                alSourceStop(id);
                alSourcei(id, AL_BUFFER, 0);
            }
        }
        for (ALuint id : oneShots_) {
            ALint attached = 0;
            if (id) alGetSourcei(id, AL_BUFFER, &attached);
            if (id && ALuint(attached) == b.id) {
                alSourceStop(id);
                alSourcei(id, AL_BUFFER, 0);
            }
        }
        alDeleteBuffers(1, &b.id);
        b = {};
    }
    scratch_.resize(data->samples.size());
    std::transform(data->samples.begin(), data->samples.end(), scratch_.begin(), [](float s) {
        // Clamping comes first, since a sample of 1.5 would otherwise overflow 16 bits. 0.5
        // becomes 16384 and -1 becomes -32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, scratch_.data(), ALsizei(scratch_.size() * 2),
                 data->sampleRate);
    // Erasing the entry lets the next request for this clip try the upload again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        buffers_.erase(clip);
        return 0;
    }
    b = {id, data->samples.data(), data->samples.size()};
    return id;
}

// Finds or makes the source for a number. It is kept until the destructor, and a failure is not
// remembered, so a later play() tries again.
ALuint OpenALAudio::source(std::uint32_t number) {
    auto it = sources_.find(number);
    if (it != sources_.end()) return it->second;
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    sources_[number] = id;
    return id;
}

void OpenALAudio::start(ALuint src, ALuint buf, bool loop, float volume) {
    // OpenAL does not let the buffer of a playing or paused source be changed, so the source is
    // stopped first.
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, ALint(buf));
    alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(src, AL_GAIN, std::max(volume, 0.0f));
    alSourcePlay(src);
    // A sound started while the listener is paused waits for the listener like the rest.
    if (paused_) alSourcePause(src);
}

void OpenALAudio::play(std::uint32_t number, ClipId clip, bool loop, float volume) {
    if (!context_) return;
    ALuint buf = buffer(clip);
    ALuint src = source(number);
    if (!src) return;
    // Even a clip that cannot be played replaces what this number was playing, so the old sound
    // ends.
    if (!buf) {
        alSourceStop(src);
        return;
    }
    start(src, buf, loop, volume);
}

void OpenALAudio::stop(std::uint32_t number) {
    if (!context_) return;
    auto it = sources_.find(number);
    if (it != sources_.end()) alSourceStop(it->second);
}

void OpenALAudio::setVolume(std::uint32_t number, float volume) {
    if (!context_) return;
    auto it = sources_.find(number);
    // A number that has never played has no source yet, and its volume is dropped; play() brings
    // its own.
    if (it != sources_.end()) alSourcef(it->second, AL_GAIN, std::max(volume, 0.0f));
}

bool OpenALAudio::isPlaying(std::uint32_t number) const {
    if (!context_) return false;
    auto it = sources_.find(number);
    if (it == sources_.end()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    // A paused sound counts as playing, so pausing the listener does not make sounds look
    // finished.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenALAudio::oneShot(ClipId clip, float volume) {
    if (!context_ || !oneShots_[0]) return;
    ALuint buf = buffer(clip);
    if (!buf) return;
    // A free voice if there is one, else the one that has played longest.
    ALuint chosen = 0;
    // The search starts at `nextOneShot_` and wraps round. From 14 with k at 3 it tests voice 1,
    // and if that is free the next search starts at 2.
    for (std::size_t k = 0; k < oneShots_.size() && !chosen; ++k) {
        ALuint id = oneShots_[(nextOneShot_ + k) % oneShots_.size()];
        ALint state = AL_STOPPED;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED) {
            chosen = id;
            nextOneShot_ = (nextOneShot_ + k + 1) % oneShots_.size();
        }
    }
    if (!chosen) {
        chosen = oneShots_[nextOneShot_];
        nextOneShot_ = (nextOneShot_ + 1) % oneShots_.size();
    }
    start(chosen, buf, false, volume);
}

void OpenALAudio::setListener(float volume, bool paused) {
    if (!context_) return;
    // The gain is set even if the pause state is unchanged, so the volume can change during a
    // pause.
    alListenerf(AL_GAIN, std::max(volume, 0.0f));
    if (paused == paused_) return;
    paused_ = paused;
    std::vector<ALuint> all;
    for (auto& [number, id] : sources_) all.push_back(id);
    for (ALuint id : oneShots_)
        if (id) all.push_back(id);
    std::vector<ALuint> affected;
    for (ALuint id : all) {
        ALint state = AL_STOPPED;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        // Pausing picks only playing sources and resuming only paused ones. A play call on a
        // stopped source would start its finished sound again from the beginning.
        if (state == (paused ? AL_PLAYING : AL_PAUSED)) affected.push_back(id);
    }
    if (affected.empty()) return;
    // One call for the whole group makes the sounds stop and resume together, so they keep in
    // step.
    if (paused)
        alSourcePausev(ALsizei(affected.size()), affected.data());
    else
        alSourcePlayv(ALsizei(affected.size()), affected.data());
}

}  // namespace zv::desktop
