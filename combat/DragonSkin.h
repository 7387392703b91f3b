#pragma once
// How the selected skin shows on the dragon in play: its two-frame flap in the skin's
// colours, or the rainbow dragon cycling its hue when the random-colour skin is on.
// Read each time the dragon appears, so a skin picked on the menu shows in that play.

#include "platform/script.h"

namespace zv {

class DragonSkin : public Script {
  public:
    void onEnable() override;
};

}  // namespace zv
