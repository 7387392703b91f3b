#pragma once
// F3 shows or hides the frame-rate readout; the choice holds across scene loads.

#include "hud/FPSDisplay.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class FPSDisplayToggle : public Script {
  public:
    Ref<FPSDisplay> display;

    void start() override;
    void update() override;

  private:
    static inline bool shown = false;
};

}  // namespace zv
