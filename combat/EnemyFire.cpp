/*
 * Runs one endless routine that drops a bullet at the alien's position, then waits whole seconds.
 */
#include "combat/EnemyFire.h"

#include "platform/random.h"

namespace zv {

void EnemyFire::start() {
    startRoutine(Fire());
}

Routine EnemyFire::Fire() {
    for (;;) {
        int n = Random::between(3, 5);
        instantiate(enemyBullet, gameObject().position());
        co_await wait(n);
    }
}

}  // namespace zv
