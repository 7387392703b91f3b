#pragma once
// The side spawner: single aliens from a second point, turned to fly the other way.

#include <vector>

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class LeftEnemySpawn : public Script {
  public:
    Obj leftEnemyPos;
    std::vector<TemplateRef> leftEnemy;
    bool isGameOverLeftEnemy = false;

    void start() override;
    Routine LeftEnemy();
    void IsGameOverLeftEnemy();
};

}  // namespace zv
