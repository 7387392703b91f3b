/*
 * Maps engine sources to device sources. A loop gets a dedicated device source, while short sounds
 * share a fixed pool in which the oldest voice is taken over when none is quiet. Stops and
 * releases silence the gain and leave a fade entry, and advance() must be called regularly, since
 * it halts those sources and frees the ones without an owner. A source has a dedicated entry or a
 * pool voice, not both, and owner 0 marks a pool voice as unowned.
 */
#include "backends/common/voices.h"

#include <algorithm>

#include "engine/resources.h"

namespace zv::backends {

Voices::Voices(Output& output) : output_(output) {
    pool_.reserve(kPoolVoices);
    for (int i = 0; i < kPoolVoices; ++i)
        if (auto handle = make()) pool_.push_back({*handle});
}

// Fades marked free are no longer in the dedicated map, so they are freed here; the other fades
// belong to entries freed below. The pool is not refilled, so short sounds find no voice
// afterwards.
void Voices::clear() {
    for (const Fade& f : fades_) {
        output_.halt(f.handle);
        if (f.free) output_.freeSource(f.handle);
    }
    for (auto& [source, d] : dedicated_) {
        output_.halt(d.handle);
        output_.freeSource(d.handle);
    }
    for (PoolVoice& v : pool_) {
        output_.halt(v.handle);
        output_.freeSource(v.handle);
    }
    fades_.clear();
    dedicated_.clear();
    pool_.clear();
    made_ = 0;
    count();
}

// The pool counts towards the limit too: with all 32 voices made, 224 of the 256 sources are left
// for loops.
std::optional<std::uint32_t> Voices::make() {
    std::optional<std::uint32_t> handle;
    if (made_ < kDeviceSourceLimit) handle = output_.makeSource();
    if (handle)
        ++made_;
    else
        ++stats_.failed;
    count();
    return handle;
}

void Voices::count() {
    stats_.inUse = made_;
    stats_.peak = std::max(stats_.peak, made_);
}

Voices::PoolVoice* Voices::pooled(std::uint32_t source) {
    for (PoolVoice& v : pool_)
        if (v.owner == source) return &v;
    return nullptr;
}

const Voices::PoolVoice* Voices::pooled(std::uint32_t source) const {
    for (const PoolVoice& v : pool_)
        if (v.owner == source) return &v;
    return nullptr;
}

bool Voices::fading(std::uint32_t handle) const {
    return std::any_of(fades_.begin(), fades_.end(),
                       [&](const Fade& f) { return f.handle == handle; });
}

void Voices::cancelFade(std::uint32_t handle) {
    std::erase_if(fades_, [&](const Fade& f) { return f.handle == handle; });
}

void Voices::fadeOut(std::uint32_t handle, bool free) {
    // Keeps one entry per handle, so that a source is not freed twice. A repeated stop starts the
    // settle time again.
    cancelFade(handle);
    if (!output_.sounding(handle)) {
        output_.halt(handle);
        if (free) {
            output_.freeSource(handle);
            --made_;
            count();
        }
        return;
    }
    output_.setGain(handle, 0);
    fades_.push_back({handle, kStopSettleSeconds, free});
}

// A quiet voice if there is one, else the one that started longest ago (never one that is
// fading out: it is about to be free and still heard).
Voices::PoolVoice* Voices::freeVoice() {
    PoolVoice* oldest = nullptr;
    for (PoolVoice& v : pool_) {
        if (fading(v.handle)) continue;
        if (!output_.sounding(v.handle)) return &v;
        // startedAs is a running count of starts, so the lowest number is the oldest sound.
        if (!oldest || v.startedAs < oldest->startedAs) oldest = &v;
    }
    return oldest;
}

void Voices::play(std::uint32_t source, ClipId clip, bool loop, float volume, float pitch) {
    if (auto it = dedicated_.find(source); it != dedicated_.end()) {
        if (!fading(it->second.handle)) {
            it->second.volume = volume;
            output_.start(it->second.handle, clip, loop, volume, pitch);
            return;
        }
        // Still fading from a stop: let that tail finish on its own and start afresh.
        for (Fade& f : fades_)
            if (f.handle == it->second.handle) f.free = true;
        dedicated_.erase(it);
    }
    if (PoolVoice* v = pooled(source)) {
        // While held, a new short sound still ends the source's previous one but is not started
        // itself.
        if (loop || held_) {
            fadeOut(v->handle, false);
            v->owner = 0;
            if (!loop) return;
        } else {
            cancelFade(v->handle);
            v->volume = volume;
            v->startedAs = ++starts_;
            output_.start(v->handle, engine::Resources::get().voiceOf(clip, pitch), false, volume,
                          pitch);
            return;
        }
    }
    if (loop) {
        auto handle = make();
        // With no entry stored, the next play of this loop tries again for a device source.
        if (!handle) return;
        dedicated_[source] = {*handle, volume};
        output_.start(*handle, clip, true, volume, pitch);
        return;
    }
    if (held_) return;
    PoolVoice* v = freeVoice();
    // Null when the pool is empty or every voice is fading; the sound is then dropped.
    if (!v) return;
    v->owner = source;
    v->volume = volume;
    v->startedAs = ++starts_;
    output_.start(v->handle, engine::Resources::get().voiceOf(clip, pitch), false, volume, pitch);
}

void Voices::oneShot(ClipId clip, float volume) {
    if (held_) return;
    PoolVoice* v = freeVoice();
    if (!v) return;
    v->owner = 0;
    v->volume = volume;
    v->startedAs = ++starts_;
    output_.start(v->handle, clip, false, volume, 1);
}

void Voices::stop(std::uint32_t source) {
    if (auto it = dedicated_.find(source); it != dedicated_.end()) {
        // The dedicated source is kept, so a play after the fade has ended reuses it.
        fadeOut(it->second.handle, false);
    } else if (PoolVoice* v = pooled(source)) {
        fadeOut(v->handle, false);
        v->owner = 0;
    }
}

void Voices::release(std::uint32_t source) {
    if (auto it = dedicated_.find(source); it != dedicated_.end()) {
        // Copied because erasing the entry invalidates the iterator.
        const Dedicated d = it->second;
        dedicated_.erase(it);
        if (fading(d.handle)) {
            for (Fade& f : fades_)
                if (f.handle == d.handle) f.free = true;
        } else {
            fadeOut(d.handle, true);
        }
    }
    // A short sound outlives its owner: the shot of a bullet that hits at once plays out.
    if (PoolVoice* v = pooled(source)) v->owner = 0;
}

void Voices::setVolume(std::uint32_t source, float volume) {
    if (auto it = dedicated_.find(source); it != dedicated_.end()) {
        it->second.volume = volume;
        // During a fade the volume is only stored; setting the gain would make the stopped sound
        // audible again.
        if (!fading(it->second.handle)) output_.setGain(it->second.handle, volume);
    } else if (PoolVoice* v = pooled(source)) {
        v->volume = volume;
        if (!fading(v->handle)) output_.setGain(v->handle, volume);
    }
}

// False from the moment of a stop, even while the tail is still settling.
bool Voices::isPlaying(std::uint32_t source) const {
    if (auto it = dedicated_.find(source); it != dedicated_.end())
        return !fading(it->second.handle) && output_.sounding(it->second.handle);
    const PoolVoice* v = pooled(source);
    return v && !fading(v->handle) && output_.sounding(v->handle);
}

void Voices::advance(double seconds) {
    for (Fade& f : fades_) {
        // A 0.03 s fade ends in one step of 0.05 s, but takes five steps of 1/144 s, as four make
        // only 27.8 ms.
        f.left -= seconds;
        if (f.left > 0) continue;
        output_.halt(f.handle);
        if (f.free) {
            output_.freeSource(f.handle);
            --made_;
        }
    }
    std::erase_if(fades_, [](const Fade& f) { return f.left <= 0; });
    count();
}

std::vector<std::uint32_t> Voices::handles() const {
    std::vector<std::uint32_t> out;
    for (const PoolVoice& v : pool_) out.push_back(v.handle);
    for (const auto& [source, d] : dedicated_) out.push_back(d.handle);
    // Other fading handles are already listed through the pool or the dedicated map.
    for (const Fade& f : fades_)
        if (f.free) out.push_back(f.handle);
    return out;
}

}  // namespace zv::backends
