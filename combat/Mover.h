#pragma once
// Drift: along its own x axis at moveSpeed units per second, and along its own y axis
// by moveYSpeed units every frame (a step, not a speed, so the fan of the dragon's
// volleys opens per frame).

#include "platform/script.h"

namespace zv {

class Mover : public Script {
  public:
    float moveYSpeed = 0;
    float moveSpeed = -3;

    void update() override;
};

}  // namespace zv
