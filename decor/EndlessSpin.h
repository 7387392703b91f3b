#pragma once
// The endless spin of the menu's ornaments, shared by the two spinning scripts.

#include "platform/scene.h"

namespace zv {

// Draws a start pause of 0, 1 or 2 s, hands the spin to the tweening package and
// returns the pause.
float startEndlessSpin(Obj target);

}  // namespace zv
