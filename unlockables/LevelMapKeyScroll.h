#pragma once
// Keys for the level map on a desktop: the arrows move a row, Page Up and Page Down a
// screenful, Home and End to either end.

#include "platform/script.h"

namespace zv {

class LevelMapKeyScroll : public Script {
  public:
    float rowHeight = 100;

    void update() override;
};

}  // namespace zv
