#pragma once
// What the play field of "Level1" offers beyond the layout itself.

#include "combat/PlayField.h"
#include "platform/scene.h"

namespace zv {

// Where things enter the play: just past the right edge of the field.
inline constexpr float kEntryX = fieldUnits(9.5f);

// The alien bullet template of the latest build of the play field (empty before the first
// build): the headless runner's `hit` makes a real one on the dragon.
TemplateRef level1AlienBullet();

}  // namespace zv
