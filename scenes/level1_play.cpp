#include "scenes/level1.h"

namespace zv {

void buildLevel1Play(Level1Layout&) {}

}  // namespace zv
