#include "decor/tutorial_hand.h"

#include "platform/tween.h"

namespace zv {

// The destination's x is read once: the hand keeps its path even if the target moves later.
void tutorial_hand::start() {
    Tween::moveTo(object(), {{"x", destination->position().x},
                             {"easeType", "exponential"},
                             {"time", 0.8f},
                             {"delay", 0.3f},
                             {"loopType", "pingpong"}});
}

}  // namespace zv
