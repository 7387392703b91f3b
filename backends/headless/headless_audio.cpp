/*
 * Keeps the books of a sound device without making any sound. The game's calls go to voices_,
 * which has this object as its output and works on sources_ through makeSource, start, halt and
 * the other overrides. Time moves only in advance, so whether a clip still sounds depends on the
 * virtual clock and not on real time.
 */
#include "backends/headless/headless_audio.h"

#include "engine/resources.h"

namespace zv::headless {

HeadlessAudio::HeadlessAudio() = default;

HeadlessAudio::~HeadlessAudio() {
    // Done while this object is still whole, so that calls back into the device still reach its
    // overrides.
    voices_.clear();
}

void HeadlessAudio::advance(double seconds) {
    // The clock moves first, so that the voices judge what has ended by the new time.
    now_ += seconds;
    voices_.advance(seconds);
}

void HeadlessAudio::play(std::uint32_t source, ClipId clip, bool loop, float volume, float pitch) {
    voices_.play(source, clip, loop, volume, pitch);
}

void HeadlessAudio::stop(std::uint32_t source) {
    voices_.stop(source);
}

void HeadlessAudio::release(std::uint32_t source) {
    voices_.release(source);
}

void HeadlessAudio::setVolume(std::uint32_t source, float volume) {
    voices_.setVolume(source, volume);
}

bool HeadlessAudio::isPlaying(std::uint32_t source) const {
    return voices_.isPlaying(source);
}

void HeadlessAudio::oneShot(ClipId clip, float volume) {
    oneShots_++;
    voices_.oneShot(clip, volume);
}

void HeadlessAudio::setListener(float volume, bool paused) {
    listenerVolume_ = volume;
    listenerPaused_ = paused;
    voices_.hold(paused);
}

std::optional<std::uint32_t> HeadlessAudio::makeSource() {
    // Halted sources count towards the limit too, until freeSource removes them.
    if (sources_.size() >= std::size_t(backends::kDeviceSourceLimit)) return std::nullopt;
    const std::uint32_t handle = nextHandle_++;
    sources_[handle] = {};
    return handle;
}

void HeadlessAudio::freeSource(std::uint32_t handle) {
    sources_.erase(handle);
}

void HeadlessAudio::start(std::uint32_t handle, ClipId clip, bool loop, float gain, float pitch) {
    // Replaces the whole record, so a reused handle is timed afresh from the current virtual time.
    sources_[handle] = {clip, loop, gain, pitch, true, now_};
}

void HeadlessAudio::halt(std::uint32_t handle) {
    if (auto it = sources_.find(handle); it != sources_.end()) it->second.playing = false;
}

void HeadlessAudio::setGain(std::uint32_t handle, float gain) {
    if (auto it = sources_.find(handle); it != sources_.end()) it->second.gain = gain;
}

bool HeadlessAudio::sounding(std::uint32_t handle) const {
    auto it = sources_.find(handle);
    if (it == sources_.end() || !it->second.playing) return false;
    const Source& s = it->second;
    if (s.loop) return true;
    // Only the clip's length counts, so its samples need not be made. A clip with no length
    // plays until stopped.
    const double seconds = engine::Resources::get().clipSeconds(s.clip);
    if (seconds <= 0) return true;
    // Pitch shortens or stretches the playing time: a 3 s clip at pitch 1.5 sounds for 2 s, and at
    // exactly 2 s it has ended.
    return now_ - s.startedAt < seconds / s.pitch;
}

}  // namespace zv::headless
