// The gameplay controller's spine: the scene initialisation behind the main menu, the
// start of a play, the per-frame step, the level's backdrop, the delayed purposes and
// the scene reload.

#include "gameplay/GameplayManager.h"

#include <string>

#include "ads/AdManager.h"
#include "audio/Music.h"
#include "combat/PlayerController.h"
#include "hud/LevelProgressHandler.h"
#include "hud/UIHandler.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "state/Saturate.h"
#include "state/StaticChecks.h"

namespace zv {

GameplayManager* GameplayManager::_instance() {
    return cachedInstance(_mainInstance);
}

void GameplayManager::start() {
    InitialisationFunc();
}

void GameplayManager::InitialisationFunc() {
    StaticChecks::currentKillCountToFinish = saturatingAdd(
        StaticChecks::currentKillCountToFinish, 2 * std::int64_t{StaticChecks::currentLevel});
    if (StaticChecks::currentKillCountToFinish > StaticChecks::maxKillCountToFinish)
        StaticChecks::currentKillCountToFinish = StaticChecks::maxKillCountToFinish;

    waveCount = 1;
    music = findObjectOfType<Music>();
    UIHCSs = findObjectOfType<UIHandler>();
    reStartText->enabled = false;

    // Aliens already fly behind the main menu.
    waveRoutines.push_back(startRoutine(EnemySpawner()));

    mainPlayerDragon->setActive(false);
    basicLiveStatisticsParent->setActive(false);
    PlayerLifeStatusParent->setActive(false);
    collectedCoinsStatusParent->setActive(false);
    cheerUpDialogueParent->setActive(false);

    canRevive = true;
    can2xCoins = true;
    canInitCheckRandomColorSkin = true;
    collectedCoins = 0;

    LoadLevelsGraphics();

    // The current values: the switches only show their state, with no click and no save.
    SoundOnAndOffBtnFunc(StaticChecks::musicOnOrOff);
    VibrateOnAndOffBtnFunc(StaticChecks::vibrateOnOrOff);
    RandomColorSkinBtnFunc(StaticChecks::isRandomColorsSkinSelected);

    const std::string levelLabel = "Level " + std::to_string(StaticChecks::currentLevel);
    levelAtGameplayTxt->setText(levelLabel);
    levelAtGameplayTxt.object()->setActive(false);
    currentLevelTxt->setText(levelLabel);

    cheerUpDialogues = {"GOOOAAAL!",  "SPLENDID!",   "PERFECT LAUNCH!", "AMAAAZZING!",
                        "NICE SHOT!", "AWEESSOME!",  "BRILLLLIANT!",    "EXCELLLLENT!",
                        "FANTASTIC!", "GREAT SHOT!", "PERFECT!",        "SUPERRBB!",
                        "WOOOOOOW!"};

    if (AdManager* ads = AdManager::_instance()) ads->FetchRewardedVideoAdsFunc();
    if (StaticChecks::analyticsActive()) Analytics::initialise();

    // The balance is kept up to date every frame; the first frame shows it too.
    totalCoinsTxt->setText(std::to_string(StaticChecks::totalCoins));

    if (StaticChecks::canShowLevelSkipPopup) {
        StaticChecks::canShowLevelSkipPopup = false;
        PopUpMsgParentEnableFunc("levelSkipped");
    }
}

void GameplayManager::PlayBtnFunc() {
    if (StaticChecks::analyticsActive())
        Analytics::progressionEvent(Analytics::Progression::Start, Device::appVersion(),
                                    std::to_string(StaticChecks::currentLevel));

    LevelProgressHandler* progress = LevelProgressHandler::_instance();
    progress->EnableProgressBar();
    progress->UpdateBlocksProgressFunc(4);

    basicLiveStatisticsParent->setActive(true);
    mainMenuParent->setActive(false);

    SetPlayerSkinToConfettiFunc();

    if (StaticChecks::platformAndroid && !StaticChecks::platformIOS &&
        !StaticChecks::platformEditor &&
        StaticChecks::deviceGraphicApi.find("OpenGL ES 2.0") != std::string::npos)
        Time::setFixedDeltaTime(Time::timeScale() * 0.04f);

    startRoutine(DelayGameplayManager("gameStart", 0.3f));

    mainPlayerDragon->setActive(true);
    PlayerController::_instance()->canPlayerFire = true;

    // The spawner started at initialisation keeps running: two feed the play.
    waveRoutines.push_back(startRoutine(EnemySpawner()));
}

void GameplayManager::update() {
    totalCoinsTxt->setText(std::to_string(StaticChecks::totalCoins));
    CollectedCoinsStatusUpdateFunc();
    const float follow = clamp01(8 * Time::deltaTime());
    mainCameraRef->setPosition(
        Vec3::lerp(mainCameraRef->position(), nextlevelBlockPosForCamera, follow));
}

void GameplayManager::LoadLevelsGraphics() {
    const int count = static_cast<int>(levelsGraphicsObjs.size());
    const int shown = FindSerialwiseNumOfXByRoutineOfX(StaticChecks::currentLevel, count);
    for (int i = 0; i < count; ++i) levelsGraphicsObjs[i]->setActive(i == shown);
}

int GameplayManager::FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX) {
    // The place of n in its run of the runs 1..r, r+1..2r, ...: the walk through the
    // runs done at once, so that a level near the top of the range costs nothing.
    if (serialwiseNumOfX < 1 || routineOfX < 1) return 0;
    return (serialwiseNumOfX - 1) % routineOfX;
}

int GameplayManager::GetRoundOfX(int roundOf, int number) {
    return number - number % roundOf;
}

Routine GameplayManager::LoadSceneCustom(int /*sceneNumber*/) {
    auto load = SceneManager::loadSceneAsync(1, LoadMode::Single);
    while (!load->isDone()) co_await nextFrame();
}

Routine GameplayManager::DelayGameplayManager(std::string purpose, float delaytime) {
    if (purpose == "gameStart") {
        co_await wait(delaytime);
        co_await nextFrame();
    } else if (purpose == "revive") {
        reviveCountDownParent->setActive(true);
        reviveCountDownTxt->setText("G0");
        co_await wait(delaytime);

        reviveCountDownTxt->setText("");
        reviveCountDownParent->setActive(false);
        UIHandler::_instance()->ResetPlayerLivesFunc();
        isGameOver = false;
        mainPlayerDragon->setActive(true);
        PlayerController* dragon = PlayerController::_instance();
        dragon->canPlayerFire = true;
        startRoutine(dragon->AutoFireFunc());
        // The spawners of the lost life are still winding down, and their game-over steps
        // would set isGameOver again after the revive cleared it: the new spawner would then
        // end at once and the play could never be won. They go before the new one starts.
        for (RoutineId id : waveRoutines) stopRoutine(id);
        waveRoutines.clear();
        waveRoutines.push_back(startRoutine(EnemySpawner()));
        Music::_instance()->BackGroundPlay();
        co_await nextFrame();
    } else if (purpose == "initNetCheck") {
        co_await wait(delaytime);
        HasInternetConnection();
        co_await nextFrame();
    } else if (purpose == "autoOffPopUpPanel") {
        co_await wait(delaytime);
        // Closing the pop-up stops this timer too, so nothing may follow.
        PopUpMsgParentDisableFunc();
    } else {
        co_await nextFrame();
    }
}

void GameplayManager::IsGameOver() {
    isGameOver = true;
}

bool GameplayManager::IsGameOver1() {
    return !isGameOver;
}

}  // namespace zv
