// The game's part of the runner's `state` record: every field of StaticChecks, the HUD's
// counters, the controller's per-play values and where the dragon is.

#include "app/state_record.h"

#include "engine/engine.h"
#include "gameplay/GameplayManager.h"
#include "hud/UIHandler.h"
#include "state/StaticChecks.h"

namespace zv::app {

namespace {

void writeGameplay(engine::JsonObject& o) {
    GameplayManager* gm = GameplayManager::_instance();
    // Without a controller none of these keys is written, not even "dragon", so a reader has to
    // tell a missing key from a zero.
    if (!gm) return;
    o.add("collectedCoins", gm->collectedCoins);
    o.add("waveCount", gm->wavesEnded());
    o.add("enemySpawnCount", gm->enemySpawnCount);
    o.add("isGameOver", gm->isGameOver);
    o.add("canRevive", gm->canRevive);
    o.add("can2xCoins", gm->can2xCoins);
    // Filled only when there is a dragon but added either way: without one the record holds an
    // empty object, so x, y and active come together or not at all.
    engine::JsonObject dragon;
    if (Obj d = gm->mainPlayerDragon) {
        dragon.add("x", d->position().x);
        dragon.add("y", d->position().y);
        dragon.add("active", d->activeInHierarchy());
    }
    o.add("dragon", dragon);
}

// These are statics and need no instance, so their keys are written even when the HUD and the
// controller add nothing.
void writeStaticChecks(engine::JsonObject& o) {
    using S = StaticChecks;
    o.add("platformAndroid", S::platformAndroid);
    o.add("platformIOS", S::platformIOS);
    o.add("platformEditor", S::platformEditor);
    o.add("deviceGraphicApi", S::deviceGraphicApi);
    o.add("musicOnOrOff", S::musicOnOrOff);
    o.add("vibrateOnOrOff", S::vibrateOnOrOff);
    o.add("totalCoins", S::totalCoins);
    o.add("totalLevelsInThisGame", S::totalLevelsInThisGame);
    o.add("currentLevel", S::currentLevel);
    o.add("HighestUnlockedLevel", S::HighestUnlockedLevel);
    o.add("IsBonusLevel", S::IsBonusLevel);
    o.add("currentSelectedSkin", S::currentSelectedSkin);
    o.add("isAllSkinsUnlocked", S::isAllSkinsUnlocked);
    o.add("isRandomColorsSkinUnlocked", S::isRandomColorsSkinUnlocked);
    o.add("isRandomColorsSkinSelected", S::isRandomColorsSkinSelected);
    o.add("isLevelFinish", S::isLevelFinish);
    o.add("currentKillCountToFinish", S::currentKillCountToFinish);
    o.add("maxKillCountToFinish", S::maxKillCountToFinish);
    o.add("canShowLevelSkipPopup", S::canShowLevelSkipPopup);
    o.add("rewardedVideAdsWatchPurpose", S::rewardedVideAdsWatchPurpose);
    o.add("currentLevelReachedByPlay", S::currentLevelReachedByPlay);
    o.add("canCollectAnalyticsData", S::canCollectAnalyticsData);
    o.add("isTestingWithKorvane", S::isTestingWithKorvane);
    o.add("testingKPINoAds", S::testingKPINoAds);
}

void writeHud(engine::JsonObject& o) {
    UIHandler* hud = UIHandler::_instance();
    if (!hud) return;
    o.add("score", hud->score);
    o.add("coin", hud->coinCount());
    // Keys are literals apart from the members' names: lives() goes out as "lifeCount" and
    // lifeCap() as "maxxlife", so renaming a method leaves the record as it was.
    o.add("lifeCount", hud->lives());
    o.add("maxxlife", hud->lifeCap());
}

}  // namespace

// Startup::boot() installs this before the first scene boots. That works because the callback
// captures nothing and looks the HUD and the controller up anew at each call.
void installGameStateWriter(engine::Engine& engine) {
    engine.setStateWriter([](engine::JsonObject& o) {
        // The three writers add to one flat object, so a new key in one must differ from those of
        // the other two.
        writeStaticChecks(o);
        writeHud(o);
        writeGameplay(o);
    });
}

}  // namespace zv::app
