#pragma once
// Hint texts that name the controls in the player's hands: touch words on a touch screen,
// the mouse and the space bar where the game is played with them, and taps for a player who
// flies by tapping.

#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace zv {

class InputHints : public Script {
  public:
    struct Hint {
        TextRef text;
        std::string touchWords, desktopWords;
        // The words for flying by taps, where they differ.
        std::string tapTouchWords = {}, tapDesktopWords = {};
    };
    std::vector<Hint> hints;

    void start() override;
    void update() override;

  private:
    void show(bool touch, bool taps);
    bool shownTouch_ = false, shownTaps_ = false;
};

}  // namespace zv
