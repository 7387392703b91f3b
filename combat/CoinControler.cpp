#include "combat/CoinControler.h"

#include "combat/PlayField.h"
#include "gameplay/GameplayManager.h"
#include "platform/random.h"

namespace zv {

void CoinControler::start() {
    GameCS = findObjectOfType<GameplayManager>();
    startRoutine(CoinGroups());
}

Routine CoinControler::CoinGroups() {
    for (;;) {
        int n = Random::between(0, 5);
        Vec3 here = gameObject().position();
        Vec3 spot{here.x, fieldUnits(float(Random::between(-1, 3))), here.z};
        for (int i = 0; i < n; ++i) {
            // Coins of a play that is over are skipped and take no time.
            if (GameCS && GameCS->IsGameOver1()) {
                instantiate(Coin, spot);
                co_await wait(0.7f);
            }
        }
        co_await wait(3.0f);
    }
}

}  // namespace zv
