#pragma once
// With no flashing, an effect that would pop on and off at full strength (a blast, an
// alien's death) rises and fades instead, never brighter than `peak`: a kill is still seen,
// but nothing flashes.

#include "platform/script.h"

namespace zv {

class SoftEffect : public Script {
  public:
    float lifeTime = 0.35f;
    float peak = 0.3f;

    void start() override;
    void update() override;

  private:
    void show();
    float age = 0;
};

}  // namespace zv
