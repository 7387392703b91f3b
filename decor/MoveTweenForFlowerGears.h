#pragma once
// Slides its object at an even pace to an x and back, for ever.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class MoveTweenForFlowerGears : public Script {
  public:
    float delay = 0;
    float _time = 2;
    float xPos = 0.6f;

    void start() override;
};

}  // namespace zv
