#pragma once
// On the dragon: each coin it banks and each life it gains leaves a "+1" drifting from
// where it flies. It follows the HUD's counters rather than contacts, so a pick-up that
// adds nothing (a life at the cap) shows nothing.

#include <cstdint>

#include "platform/script.h"

namespace zv {

class PickUpFloatingText : public Script {
  public:
    void onEnable() override;
    void update() override;

  private:
    void takeCounts();

    std::int32_t coins = 0;
    std::int32_t lives = 0;
};

}  // namespace zv
