#pragma once
// What the play layer of "Level1" offers beyond the layout itself.

#include "platform/scene.h"

namespace zv {

// The alien bullet template of the latest build of the play layer (empty before the first
// build): the headless runner's `hit` makes a real one on the dragon.
TemplateRef level1AlienBullet();

}  // namespace zv
