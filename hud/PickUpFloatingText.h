#pragma once
// On the dragon: a coin or a life that it picks up leaves a "+1" drifting where it was.

#include "platform/physics2d.h"
#include "platform/script.h"

namespace zv {

class PickUpFloatingText : public Script {
  public:
    void onContact2D(Collider2D& other) override;
};

}  // namespace zv
