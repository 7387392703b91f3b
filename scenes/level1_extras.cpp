#include "scenes/level1.h"

namespace zv {

void buildLevel1Extras(Level1Layout&) {}

}  // namespace zv
