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
    explicit AudioSource(GameObject& owner) : owner_(&owner) {}
    ~AudioSource();
    ClipId clip = 0;
    bool loop = false;
    float volume = 1;
    void play();
    void stop();
    void playOneShot(ClipId clip, float volumeScale = 1);
    bool isPlaying() const;
    void setVolume(float v);
    GameObject& gameObject() const { return *owner_; }

  private:
    GameObject* owner_;
    bool playing_ = false;
};

namespace AudioListener {
void setVolume(float volume);
float volume();
void setPaused(bool paused);
bool paused();
}  // namespace AudioListener

}  // namespace zv
