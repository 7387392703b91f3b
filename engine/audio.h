#pragma once
// The engine's side of the sound: the one listener, the sound manager's mute, the
// device's figures last traced and the short sounds of the frame that share their loudness.

#include <map>
#include <vector>

#include "engine/backend.h"
#include "platform/audio.h"

namespace zv::engine {

class AudioState {
  public:
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume) { listenerVolume_ = volume; }
    bool listenerPaused() const { return listenerPaused_; }
    void setListenerPaused(bool paused) { listenerPaused_ = paused; }
    bool soundManagerMuted() const { return soundManagerMuted_; }
    void toggleSoundManagerMute() { soundManagerMuted_ = !soundManagerMuted_; }
    // Whether the device holds more sources than ever before or failed to make one since
    // the figures were last traced; they count as traced from here.
    bool voicesChanged(const AudioStats& now) {
        if (now.peak == tracedVoices_.peak && now.failed == tracedVoices_.failed) return false;
        tracedVoices_ = now;
        return true;
    }

    // Short sounds of one clip started in the same frame (a volley's shots) share their
    // loudness: the sources of each clip started in the frame `frame`.
    struct Stacks {
        int frame = -1;
        std::map<ClipId, std::vector<AudioSource*>> byClip;
    };
    Stacks& stacks() { return stacks_; }

  private:
    Stacks stacks_;
    AudioStats tracedVoices_;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    bool soundManagerMuted_ = false;
};

}  // namespace zv::engine
