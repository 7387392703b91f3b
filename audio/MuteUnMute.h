#pragma once
// The two faces of the mute button: the one that mutes shows first.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class MuteUnMute : public Script {
  public:
    Obj Mute;
    Obj UnMute;

    void start() override;
};

}  // namespace zv
