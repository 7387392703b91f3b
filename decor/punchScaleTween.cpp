#include "decor/punchScaleTween.h"

#include "gameplay/Comfort.h"
#include "platform/tween.h"

namespace zv {

// The punch curve ignores the ease; the ping-pong loop replays the wobble after each pause.
void punchScaleTween::start() {
    restScale = object()->localScale();
    Tween::punchScale(object(), {{"amount", Vec3{0.5f, 0.5f, 0}},
                                 {"easeType", "exponential"},
                                 {"time", 1},
                                 {"delay", 0.5f},
                                 {"loopType", "pingpong"}});
    update();
}

// The setting can change while the menu is up: the pulse halts, or goes on, at once.
void punchScaleTween::update() {
    if (Comfort::reducedMotion == still) return;
    still = Comfort::reducedMotion;
    Tween::setRunning(object(), !still);
    if (still) object()->setLocalScale(restScale);
}

}  // namespace zv
