/*
 * Keeps the wish in a static flag, so start can apply it to each newly loaded display.
 */
#include "hud/FPSDisplayToggle.h"

#include "platform/input.h"

namespace zv {

void FPSDisplayToggle::start() {
    display->setEnabled(shown);
}

void FPSDisplayToggle::update() {
    if (!Input::getKeyDown("F3")) return;
    shown = !shown;
    display->setEnabled(shown);
}

}  // namespace zv
