#pragma once
// Spins its object about z without end, after a start pause of 0, 1 or 2 s.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class RotateTween : public Script {
  public:
    float delayy = 0;

    void start() override;
};

}  // namespace zv
