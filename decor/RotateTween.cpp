/*
 * Hands its object to startEndlessSpin() once and stores the returned pause.
 */
#include "decor/RotateTween.h"

#include "decor/EndlessSpin.h"

namespace zv {

void RotateTween::start() {
    delayy = startEndlessSpin(object());
}

}  // namespace zv
