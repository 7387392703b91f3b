#pragma once
// Where the pop-up box stands: in the room the screen beneath it leaves free, so that no
// headline, button or number of that screen is hidden while the message shows. The first
// spot whose screen is up holds; with none of them up the box takes its own place.

#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class PopUpPlacement : public Script {
  public:
    struct Spot {
        Obj screen;  // none: the box's own place, with no screen up
        Vec2 anchoredPosition, sizeDelta;
        // Where on the screen the position counts from: its centre, or the foot of its safe
        // area for a band along the bottom (clear of a phone's home bar).
        Vec2 anchor{0.5f, 0.5f};
    };
    std::vector<Spot> spots;
    Spot ownPlace;

    // Placed as it opens, drawn there in its first frame, and moved when another screen
    // comes up under it (the end of a play, the level map).
    void onEnable() override;
    void update() override;

  private:
    void Place();
};

}  // namespace zv
