#pragma once
// The menu scene's switch between its menu panel and its help panel.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class MainMenuButtonController : public Script {
  public:
    Obj Mainmenu;
    Obj help;

    void start() override;

    void OnHelpMenu();
    void OnBackMenu();
};

}  // namespace zv
