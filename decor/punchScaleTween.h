#pragma once
// Makes its object pulse: a damped wobble of its x and y scale, again and again.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class punchScaleTween : public Script {
  public:
    void start() override;
};

}  // namespace zv
