#pragma once
// Two hints shown one after the other: the first for 3 s, a second's pause, the second
// for 3 s. Nothing of its own starts the routine; whoever wants the hints starts it.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class Tutorial : public Script {
  public:
    Obj tutorialobj;
    Obj titltingobj;

    Routine tutorialControl();
};

}  // namespace zv
