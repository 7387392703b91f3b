// The wave spawner of the gameplay controller: waves that grow by five aliens, a power-up
// after the second, fifth and eighth wave, and the wave ends reported to the HUD. Every
// running spawner shares the controller's wave size and wave number.

#include "combat/PlayField.h"
#include "gameplay/GameplayManager.h"
#include "hud/UIHandler.h"
#include "platform/random.h"

namespace zv {

namespace {

void hideWaveText(const Ref<UIHandler>& hud) {
    if (hud && hud->waveCountText) hud->waveCountText.gameObject().setActive(false);
}

}  // namespace

Routine GameplayManager::EnemySpawner() {
    for (;;) {
        int spawned = 0;
        while (float(spawned) < enemySpawnCount) {
            if (isGameOver) {
                hideWaveText(UIHCSs);
                isGameOver = false;
                co_await wait(1.0f);
                isGameOver = true;
                co_await wait(4.0f);
                break;
            }
            const TemplateRef& alien = enemySpawn[Random::range(0, int(enemySpawn.size()))];
            float row = fieldUnits(float(Random::between(-1, 3)));
            instantiate(alien, {spawnValues.x, row, spawnValues.z});
            co_await wait(1.0f);
            ++spawned;
        }

        PlaceWaveEndPowerUp();
        if (isGameOver) {
            ++gameOverWaveEnds;
            hideWaveText(UIHCSs);
            isGameOver = true;
            co_await wait(4.0f);
            co_return;
        }
        UIHCSs->WaveCount(enemySpawnCount);
        ++waveCount;
        co_await wait(3.0f);
        hideWaveText(UIHCSs);
        enemySpawnCount += 5;
    }
}

void GameplayManager::PlaceWaveEndPowerUp() {
    if (waveCount == 2 || waveCount == 5 || waveCount == 8) {
        float row = fieldUnits(float(Random::between(-1, 3)));
        instantiate(PlrBltPower, {spawnValues.x, row, spawnValues.z});
    }
}

}  // namespace zv
