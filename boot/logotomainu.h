#pragma once
// The logo scene: the title and picture appear after 2 s, and 2 s later the menu opens.

#include "platform/scene.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace zv {

class logotomainu : public Script {
  public:
    TextRef brimlowe;
    Obj gameImage;

    void start() override;

  private:
    Routine Reveal();
};

}  // namespace zv
