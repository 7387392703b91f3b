/*
 * Other scripts change coins and lives through the Add and Sub methods and read them through the
 * getters, while score is open and read directly by the progress bar.
 */
#pragma once
// The in-play HUD and the keeper of the play's counters: score, coins, lives and
// their cap, and the waves finished.

#include <cstdint>

#include "platform/scene.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace zv {

// A forward declaration serves here, because the class is held through a Ref.
class PlayerController;

class UIHandler final : public Script {
  public:
    static UIHandler* _instance();

    TextRef lifeCountText;
    TextRef waveCountText;
    TextRef highScoreText, MaxCoinsText, gameOverText;
    TextRef scoreText;
    TextRef coinText;
    std::int32_t score = 0;
    TemplateRef lifeSpawn;
    Ref<PlayerController> playerCS;
    Obj mainCameraRef;

    void start() override;
    void update() override;

    void AddSocre();
    void AddCoin();
    void AddLife();
    void SubLife();
    void WaveCount(float enemySpawnCount);
    void LifeCreate(float xx);
    void ResetPlayerLivesFunc();

    std::int32_t coinCount() const { return coin; }
    std::int32_t lives() const { return lifeCount; }
    std::int32_t lifeCap() const { return maxxlife; }

  private:
    static inline Ref<UIHandler> _mainInstance;
    // The static counters belong to the class, so they outlive one HUD object; start sets them
    // again.
    static inline std::int32_t highScore = 0;
    std::int32_t coin = 0;
    static inline std::int32_t maxCoins = 0;
    static inline std::int32_t waveCount = 0;
    std::int32_t maxxlife = 4;
    // The coin count at which the life cap next rises.
    std::int32_t coin100 = 60;
    std::int32_t lifeCount = 4;
    // Kills since the last wave check; a float, as it is compared with a fraction of the wave's
    // size.
    float playerTagCount = 0;
};

}  // namespace zv
