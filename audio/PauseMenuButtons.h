#pragma once
// The pause menu and the pause button that opens it.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class PauseMenuButtons : public Script {
  public:
    Obj pauseMenuButtons;
    Obj pauseButton;

    void start() override;
};

}  // namespace zv
