// Audio sources, the global listener and the sound-manager package's named clips.

#include "platform/audio.h"
#include "engine/internal.h"
#include "engine/resources.h"
#include "platform/sound_manager.h"

namespace zv {

using engine::impl;

namespace {

std::uint32_t sourceNumber(const AudioSource& s) {
    // The address is stable for the source's life and never reused while it plays.
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&s) >> 3);
}

std::string clipName(ClipId id) {
    const engine::ClipData* c = engine::Resources::get().clip(id);
    return c ? c->name : std::string();
}

void traceAudio(const AudioSource& s, const char* op, ClipId clip, float volume, bool loop) {
    engine::Engine::current().trace().event("audio", [&](engine::JsonObject& o) {
        o.add("obj", s.gameObject().name())
            .add("op", op)
            .add("clip", clipName(clip))
            .add("volume", volume, 3);
        o.add("loop", loop);
    });
}

engine::AudioDevice* device() {
    auto* e = engine::Engine::currentOrNull();
    return e ? e->backend().audio : nullptr;
}

}  // namespace

AudioSource::~AudioSource() {
    if (playing_)
        if (auto* d = device()) d->stop(sourceNumber(*this));
}

void AudioSource::play() {
    playing_ = true;
    traceAudio(*this, "play", clip, volume, loop);
    if (auto* d = device()) d->play(sourceNumber(*this), clip, loop, volume);
}

void AudioSource::stop() {
    playing_ = false;
    traceAudio(*this, "stop", clip, volume, loop);
    if (auto* d = device()) d->stop(sourceNumber(*this));
}

void AudioSource::playOneShot(ClipId c, float volumeScale) {
    traceAudio(*this, "oneshot", c, volume * volumeScale, false);
    if (auto* d = device()) d->oneShot(c, volume * volumeScale);
}

bool AudioSource::isPlaying() const {
    auto* d = device();
    return playing_ && (!d || d->isPlaying(sourceNumber(*this)));
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (auto* d = device(); d && playing_) d->setVolume(sourceNumber(*this), v);
}

namespace AudioListener {
void setVolume(float volume) {
    auto& w = impl();
    w.listenerVolume = volume;
    w.engine.trace().event("listener", [&](engine::JsonObject& o) { o.add("volume", volume, 3); });
    if (auto* d = device()) d->setListener(w.listenerVolume, w.listenerPaused);
}
float volume() {
    return impl().listenerVolume;
}
void setPaused(bool paused) {
    auto& w = impl();
    w.listenerPaused = paused;
    w.engine.trace().event("listener", [&](engine::JsonObject& o) { o.add("paused", paused); });
    if (auto* d = device()) d->setListener(w.listenerVolume, w.listenerPaused);
}
bool paused() {
    return impl().listenerPaused;
}
}  // namespace AudioListener

namespace SoundManager {
void play(std::string_view clip, bool /*loop*/, float /*delay*/, float volume, float /*pitch*/,
          Vec3 /*position*/, std::function<void()> /*onEnd*/, float /*duckVolume*/,
          float /*duckPitch*/) {
    auto& w = impl();
    w.engine.trace().event("sfx", [&](engine::JsonObject& o) { o.add("clip", clip); });
    if (w.soundManagerMuted) return;
    ClipId id = clipNamed(clip);
    if (!id) return;
    float v = volume == FLT_MAX ? 1.0f : volume;
    if (auto* d = device()) d->oneShot(id, v);
}
void toggleMute() {
    impl().soundManagerMuted = !impl().soundManagerMuted;
}
bool isMuted() {
    return impl().soundManagerMuted;
}
}  // namespace SoundManager

}  // namespace zv
