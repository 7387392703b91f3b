/*
 * Starts the shared endless spin and keeps the drawn pause in delayy.
 */
#include "decor/RotateContinueTween.h"

#include "decor/EndlessSpin.h"

namespace zv {

void RotateContinueTween::start() {
    delayy = startEndlessSpin(object());
}

}  // namespace zv
