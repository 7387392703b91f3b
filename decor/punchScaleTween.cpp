#include "decor/punchScaleTween.h"

#include "platform/tween.h"

namespace zv {

// The punch curve ignores the ease; the ping-pong loop replays the wobble after each pause.
void punchScaleTween::start() {
    Tween::punchScale(object(), {{"amount", Vec3{0.5f, 0.5f, 0}},
                                 {"easeType", "exponential"},
                                 {"time", 1},
                                 {"delay", 0.5f},
                                 {"loopType", "pingpong"}});
}

}  // namespace zv
