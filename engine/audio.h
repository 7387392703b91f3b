#pragma once
// The engine's side of the sound: the one listener, the sound manager's mute and the
// device's figures last traced.

#include "engine/backend.h"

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

  private:
    AudioStats tracedVoices_;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    bool soundManagerMuted_ = false;
};

}  // namespace zv::engine
