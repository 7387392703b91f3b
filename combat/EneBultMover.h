#pragma once
// An alien bullet's flight: along its own y axis, then turned so that from its second
// frame on that axis points along world +x and the negative speed carries it left.

#include "platform/script.h"

namespace zv {

class EneBultMover : public Script {
  public:
    float eneBuletMvngSpeed = -5;

    void update() override;
};

}  // namespace zv
