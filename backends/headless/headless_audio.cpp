#include "backends/headless/headless_audio.h"

#include "engine/resources.h"

namespace zv::headless {

void HeadlessAudio::play(std::uint32_t source, ClipId clip, bool loop, float volume) {
    sources_[source] = Source{clip, loop, volume, true, now_};
}

void HeadlessAudio::stop(std::uint32_t source) {
    if (auto it = sources_.find(source); it != sources_.end()) it->second.playing = false;
}

void HeadlessAudio::setVolume(std::uint32_t source, float volume) {
    if (auto it = sources_.find(source); it != sources_.end()) it->second.volume = volume;
}

bool HeadlessAudio::isPlaying(std::uint32_t source) const {
    auto it = sources_.find(source);
    if (it == sources_.end() || !it->second.playing) return false;
    const Source& s = it->second;
    if (s.loop) return true;
    // A clip whose sound was never made has no length: it plays until stopped.
    const engine::ClipData* data = engine::Resources::get().clip(s.clip);
    if (!data || data->samples.empty()) return true;
    return now_ - s.startedAt < data->seconds();
}

void HeadlessAudio::oneShot(ClipId, float) {
    oneShots_++;
}

void HeadlessAudio::setListener(float volume, bool paused) {
    listenerVolume_ = volume;
    listenerPaused_ = paused;
}

}  // namespace zv::headless
