// Audio sources, the global listener and the sound-manager package's named clips.

#include "platform/audio.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_mix.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "platform/sound_manager.h"

namespace zv {

namespace {

// Source numbers count up across the process, so a number never names two sources, even
// across engines sharing a device.
std::atomic<std::uint32_t> nextSourceNumber{1};

// Known without making the clip: a traced run makes no sound it does not hear.
std::string clipName(ClipId id) {
    return engine::Resources::get().clipName(id);
}

engine::AudioDevice* device() {
    auto* e = engine::Engine::currentOrNull();
    return e ? e->backend().audio : nullptr;
}

// A trace record whenever the device holds more sources than ever before or fails to make one.
void traceVoices() {
    auto* d = device();
    if (!d) return;
    engine::Engine& e = engine::Engine::current();
    const engine::AudioStats now = d->stats();
    if (!e.audio().voicesChanged(now)) return;
    e.trace().event("voices", [&](engine::JsonObject& o) {
        o.add("inUse", now.inUse).add("peak", now.peak).add("failed", now.failed);
    });
}

}  // namespace

struct AudioMixAccess {
    static float& mix(AudioSource& s) { return s.mix_; }
    static bool unstack(AudioSource& s) {
        auto* e = engine::Engine::currentOrNull();
        if (!e) return false;
        bool found = false;
        for (auto& [clip, members] : e->audio().stacks().byClip)
            found |= std::erase(members, &s) > 0;
        return found;
    }
};

namespace {

void traceAudio(const AudioSource& s, const char* op, ClipId clip, float volume, bool loop,
                const engine::Variation* v = nullptr) {
    engine::Engine::current().trace().event("audio", [&](engine::JsonObject& o) {
        o.add("obj", s.gameObject().name())
            .add("op", op)
            .add("clip", clipName(clip))
            .add("volume", volume, 3);
        o.add("loop", loop);
        if (v) o.add("pitch", v->pitch, 4).add("gain", v->gain, 4);
    });
}

// Joins the short sounds of the same clip started in this frame and shares their loudness out.
void stack(AudioSource& s, float variationGain) {
    auto& e = engine::Engine::current();
    engine::AudioState::Stacks& stacks = e.audio().stacks();
    if (stacks.frame != e.frameNumber()) {
        // Emptied, not dropped: a steady play reuses the clips' lists.
        for (auto& [clip, members] : stacks.byClip) members.clear();
        stacks.frame = e.frameNumber();
    }
    auto& members = stacks.byClip[s.clip];
    if (s.volume > 0) members.push_back(&s);
    const float share = engine::stackGain(int(members.size()));
    AudioMixAccess::mix(s) = variationGain * share;
    if (members.size() < 2) return;
    auto* d = device();
    for (AudioSource* m : members) {
        if (m == &s) continue;
        // The earlier members keep their own variation; only their share changes.
        float& mix = AudioMixAccess::mix(*m);
        mix = mix / engine::stackGain(int(members.size()) - 1) * share;
        if (d) d->setVolume(m->id(), m->volume * mix);
    }
}

}  // namespace

AudioSource::AudioSource(GameObject& owner) : owner_(&owner), id_(nextSourceNumber++) {}

AudioSource::~AudioSource() {
    AudioMixAccess::unstack(*this);
    if (auto* d = device()) d->release(id_);
}

void AudioSource::play() {
    playing_ = true;
    auto* d = device();
    if (loop) {
        mix_ = 1;
        traceAudio(*this, "play", clip, volume, loop);
        if (d) d->play(id_, clip, loop, volume);
    } else {
        AudioMixAccess::unstack(*this);
        const engine::Variation v = engine::variation(id_);
        traceAudio(*this, "play", clip, volume, loop, &v);
        stack(*this, v.gain);
        if (d) d->play(id_, clip, loop, volume * mix_, v.pitch);
    }
    traceVoices();
}

void AudioSource::stop() {
    playing_ = false;
    traceAudio(*this, "stop", clip, volume, loop);
    if (auto* d = device()) d->stop(id_);
}

void AudioSource::playOneShot(ClipId c, float volumeScale) {
    traceAudio(*this, "oneshot", c, volume * volumeScale, false);
    if (auto* d = device()) d->oneShot(c, volume * volumeScale);
    traceVoices();
}

bool AudioSource::isPlaying() const {
    auto* d = device();
    return playing_ && (!d || d->isPlaying(id_));
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (auto* d = device(); d && playing_) d->setVolume(id_, v * mix_);
}

namespace AudioListener {
void setVolume(float volume) {
    engine::Engine& e = engine::Engine::current();
    e.audio().setListenerVolume(volume);
    e.trace().event("listener", [&](engine::JsonObject& o) { o.add("volume", volume, 3); });
    if (auto* d = device()) d->setListener(e.audio().listenerVolume(), e.audio().listenerPaused());
}
float volume() {
    return engine::Engine::current().audio().listenerVolume();
}
void setPaused(bool paused) {
    engine::Engine& e = engine::Engine::current();
    e.audio().setListenerPaused(paused);
    e.trace().event("listener", [&](engine::JsonObject& o) { o.add("paused", paused); });
    if (auto* d = device()) d->setListener(e.audio().listenerVolume(), e.audio().listenerPaused());
}
bool paused() {
    return engine::Engine::current().audio().listenerPaused();
}
}  // namespace AudioListener

namespace SoundManager {
void play(std::string_view clip, bool /*loop*/, float /*delay*/, float volume, float /*pitch*/,
          Vec3 /*position*/, std::function<void()> /*onEnd*/, float /*duckVolume*/,
          float /*duckPitch*/) {
    engine::Engine& e = engine::Engine::current();
    e.trace().event("sfx", [&](engine::JsonObject& o) { o.add("clip", clip); });
    if (e.audio().soundManagerMuted()) return;
    ClipId id = clipNamed(clip);
    if (!id) return;
    float v = volume == FLT_MAX ? 1.0f : volume;
    if (auto* d = device()) d->oneShot(id, v);
    traceVoices();
}
void toggleMute() {
    engine::Engine::current().audio().toggleSoundManagerMute();
}
bool isMuted() {
    return engine::Engine::current().audio().soundManagerMuted();
}
}  // namespace SoundManager

}  // namespace zv
