#pragma once
// A short-lived object that drifts away with an overshooting ease and is then removed.

#include "platform/script.h"

namespace zv {

class FloatingText : public Script {
  public:
    float destroyDelay = 1;

    void start() override;
};

}  // namespace zv
