#pragma once
// Timed removal: short-lived objects and those that drift off the screen go by themselves.

#include "platform/script.h"

namespace zv {

class Destroy : public Script {
  public:
    float destroyTime = 4;

    void start() override;
};

}  // namespace zv
