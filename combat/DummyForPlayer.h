#pragma once
// A dummy gun that fires the player's bullet from a muzzle point at random intervals.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class DummyForPlayer : public Script {
  public:
    Obj pos;
    TemplateRef playerBullet;

    void start() override;
    Routine Fire();
};

}  // namespace zv
