#pragma once
// A frame-rate readout across the top of the screen, from a smoothed frame time.

#include <string>

#include "platform/script.h"

namespace zv {

class FPSDisplay : public Script {
  public:
    void update() override;
    void onGUI() override;

    // The text of the readout: " (n fps)".
    std::string readout() const;

  private:
    float deltaTime = 0;
};

}  // namespace zv
