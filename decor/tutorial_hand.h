#pragma once
// Slides its object (a pointing hand) to the x of a destination and back, for ever.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class tutorial_hand : public Script {
  public:
    Obj destination;

    void start() override;
};

}  // namespace zv
