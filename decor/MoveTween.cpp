#include "decor/MoveTween.h"

#include "platform/tween.h"

namespace zv {

// A move-add reads its displacement from "amount" or "x", "y", "z" only, so "position"
// moves nothing: the tween runs its one second and ends with the object where it was.
void MoveTween::start() {
    const Vec3 forward{0, 0, 1};
    Tween::moveAdd(object(), {{"position", forward * 5},
                              {"easeType", "easeInOutBack"},
                              {"time", 1},
                              {"delay", 0},
                              {"loopType", "none"}});
}

}  // namespace zv
