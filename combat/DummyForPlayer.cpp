#include "combat/DummyForPlayer.h"

#include "platform/random.h"

namespace zv {

void DummyForPlayer::start() {
    startRoutine(Fire());
}

Routine DummyForPlayer::Fire() {
    for (;;) {
        int n = Random::between(0, 5);
        instantiate(playerBullet, pos->position());
        // A wait of 0 s lasts until the next frame.
        co_await wait(n);
    }
}

}  // namespace zv
