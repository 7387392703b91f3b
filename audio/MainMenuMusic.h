#pragma once
// The menu scene's music loop, on the audio source of its own object.

#include "platform/audio.h"
#include "platform/script.h"

namespace zv {

class MainMenuMusic : public Script {
  public:
    ClipId menuSound = 0;
    AudioSource* audio = nullptr;

    void start() override;

    void MainMenuPlay();
};

}  // namespace zv
