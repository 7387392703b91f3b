#pragma once
// Makes its object pulse: a damped wobble of its x and y scale, again and again. With
// reduced motion the object stands still at its own size until the setting goes off.

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class punchScaleTween : public Script {
  public:
    void start() override;
    void update() override;

  private:
    Vec3 restScale;
    bool still = false;
};

}  // namespace zv
