/*
 * Keeps the counters of one play and turns them into HUD text: score, coins, lives and waves.
 * Kills and coins feed the counters, which in turn raise the life cap and decide whether a wave
 * leaves a life to pick up. Losing the last life hands over to GameplayManager, which ends the
 * play. The start method must run first, as it sets the limits and loads the saved records.
 */
#include "hud/UIHandler.h"

#include <string>

#include "combat/CameraShake.h"
#include "combat/PlayField.h"
#include "combat/PlayerController.h"
#include "gameplay/GameplayManager.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/store.h"
#include "platform/text.h"
#include "state/SavedKeys.h"

namespace zv {

namespace {

void hide(const TextRef& text) {
    if (text) text.gameObject().setActive(false);
}

}  // namespace

UIHandler* UIHandler::_instance() {
    return cachedInstance(_mainInstance);
}

void UIHandler::start() {
    maxxlife = 4;
    waveCount = 0;
    coin100 = 60;
    lifeCount = 4;
    hide(waveCountText);
    hide(highScoreText);
    hide(MaxCoinsText);
    hide(gameOverText);
    highScore = Store::getInt(SavedKeys::highScore, 0);
    maxCoins = Store::getInt(SavedKeys::maxCoins, 0);
    playerCS = findObjectOfType<PlayerController>();
}

void UIHandler::update() {
    lifeCountText->setText("x " + std::to_string(lifeCount));
    // Developer shortcut: jump the score to the end of any level.
    if (Input::getKeyDown("W")) score = 90;
}

void UIHandler::AddSocre() {
    score += 1;
    playerTagCount += 1;
    scoreText->setText(std::to_string(score));
    if (score > highScore) highScore = score;
}

void UIHandler::AddCoin() {
    coin += 1;
    GameplayManager::_instance()->collectedCoins += 1;
    coinText->setText("X " + std::to_string(coin));
    // Equality is enough because coins rise one at a time. At 60 coins the cap goes from 4 to 5
    // lives and the next mark becomes 120.
    if (coin == coin100) {
        maxxlife += 1;
        coin100 = coin + 60;
    }
    if (coin > maxCoins) maxCoins = coin;
}

void UIHandler::AddLife() {
    if (lifeCount < maxxlife) lifeCount += 1;
}

void UIHandler::SubLife() {
    if (lifeCount != 0) {
        if (mainCameraRef)
            if (auto* shake = mainCameraRef->getScript<CameraShake>()) shake->shakeDuration = 0.2f;
        lifeCount -= 1;
        // Lives remain, so play goes on; the code below runs for the last life, or when there were
        // none to take.
        if (lifeCount > 0) return;
    }
    GameplayManager* gm = GameplayManager::_instance();
    gm->GamePlayVibrate(100);
    if (gm->mainPlayerDragon) gm->mainPlayerDragon->setActive(false);
    if (playerCS) playerCS->GameOver();
    startRoutine(gm->GameOverFunc());
}

void UIHandler::WaveCount(float enemySpawnCount) {
    // A wave given as 20 asks for at least 5 points scored since the previous call; LifeCreate
    // resets that count whether or not a life appears.
    LifeCreate(enemySpawnCount * 0.25f);
    waveCount += 1;
    waveCountText->setText(trf("Wave : %d", waveCount));
}

void UIHandler::LifeCreate(float xx) {
    if (playerTagCount >= xx) {
        Vec3 here = gameObject().position();
        instantiate(lifeSpawn, {here.x, fieldUnits(float(Random::between(-2, 3))), here.z});
    }
    playerTagCount = 0;
}

void UIHandler::ResetPlayerLivesFunc() {
    // A cap raised by coins is kept.
    lifeCount = 4;
}

}  // namespace zv
