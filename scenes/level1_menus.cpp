#include "scenes/level1.h"

namespace zv {

void buildLevel1Menus(Level1Layout&) {}
void buildLevel1Overlays(Level1Layout&) {}

}  // namespace zv
