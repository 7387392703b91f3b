/*
 * Spawns one random alien per round, 8 s into it, then rests 20 s, so aliens come 28 s apart.
 */
#include "combat/LeftEnemySpawn.h"

#include "platform/random.h"

namespace zv {

void LeftEnemySpawn::start() {
    isGameOverLeftEnemy = false;
}

Routine LeftEnemySpawn::LeftEnemy() {
    for (;;) {
        co_await wait(8.0f);
        // Looked at only here, so a flag raised during the 20 s rest ends the routine after the
        // next 8 s wait.
        if (isGameOverLeftEnemy) {
            isGameOverLeftEnemy = false;
            co_return;
        }
        const TemplateRef& alien = leftEnemy[Random::range(0, int(leftEnemy.size()))];
        instantiate(alien, leftEnemyPos->position(), Quat::euler(0, 180, 0));
        co_await wait(20.0f);
    }
}

void LeftEnemySpawn::IsGameOverLeftEnemy() {
    isGameOverLeftEnemy = true;
}

}  // namespace zv
