#include "decor/EndlessSpin.h"

#include "platform/random.h"
#include "platform/tween.h"

namespace zv {

// Each ornament draws its own pause so that a row of them does not spin in lockstep;
// 360 turns over 500 s is a steady 0.72 turns a second.
float startEndlessSpin(Obj target) {
    const float pause = static_cast<float>(Random::range(0, 3));
    Tween::rotateBy(target, {{"z", 360},
                             {"easeType", "linear"},
                             {"loopType", "loop"},
                             {"delay", pause},
                             {"time", 500}});
    return pause;
}

}  // namespace zv
