#pragma once
// An alien's gun: a bullet as soon as the alien starts, then one every 3 to 5 s.

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class EnemyFire : public Script {
  public:
    TemplateRef enemyBullet;

    void start() override;
    Routine Fire();
};

}  // namespace zv
