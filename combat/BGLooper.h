#pragma once
// The background loop: a panel that drifts into this trigger area is sent to the far
// end of the row of panels.

#include <cstdint>

#include "platform/physics2d.h"
#include "platform/script.h"

namespace zv {

class BGLooper : public Script {
  public:
    std::int32_t numBGPanels = 10;

    void onContact2D(Collider2D& other) override;
};

}  // namespace zv
