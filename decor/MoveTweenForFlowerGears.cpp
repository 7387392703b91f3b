/*
 * Starts one linear tween whose ping-pong loop carries the object to xPos and back without any
 * per-frame code here.
 */
#include "decor/MoveTweenForFlowerGears.h"

#include "platform/tween.h"

namespace zv {

void MoveTweenForFlowerGears::start() {
    Tween::moveTo(object(), {{"x", xPos},
                             {"easeType", "linear"},
                             {"time", _time},
                             {"delay", delay},
                             {"loopType", "pingPong"}});
}

}  // namespace zv
