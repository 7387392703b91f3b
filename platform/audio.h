#pragma once
// Audio sources on objects and the one global listener.

#include <cstdint>
#include <string_view>

#include "platform/pool.h"
#include "platform/scene.h"

namespace zv {

using ClipId = std::uint32_t;  // 0 = no clip

// A clip registered by name (the sounds made at start-up), or 0 when unknown.
ClipId clipNamed(std::string_view name);

class AudioSource {
  public:
    ZV_POOLED
    explicit AudioSource(GameObject& owner);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    ClipId clip = 0;
    bool loop = false;
    float volume = 1;
    void play();
    void stop();
    void playOneShot(ClipId clip, float volumeScale = 1);
    bool isPlaying() const;
    void setVolume(float v);
    GameObject& gameObject() const { return *owner_; }
    // The number the audio device knows this source by: counted, never reused in a process.
    std::uint32_t id() const { return id_; }

  private:
    friend struct AudioMixAccess;
    GameObject* owner_;
    std::uint32_t id_;
    bool playing_ = false;
    float mix_ = 1;  // this play's gain from the mix: its own variation and its stack's share
};

namespace AudioListener {
void setVolume(float volume);
float volume();
void setPaused(bool paused);
bool paused();
}  // namespace AudioListener

}  // namespace zv
