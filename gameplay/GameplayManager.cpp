// The gameplay controller's spine: the scene initialisation behind the main menu, the
// start of a play, the per-frame step, the level's backdrop, the delayed purposes and
// the scene reload.

#include "gameplay/GameplayManager.h"

#include <algorithm>
#include <string>

#include "ads/AdManager.h"
#include "audio/Music.h"
#include "combat/PlayerController.h"
#include "combat/Tags.h"
#include "hud/LevelProgressHandler.h"
#include "hud/UIHandler.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/scenes.h"
#include "platform/text.h"
#include "platform/time.h"
#include "state/StaticChecks.h"

namespace zv {

namespace {

// The kill goal a run starts from (StaticChecks), and the least a play can ask.
constexpr std::int64_t kFirstKillGoal = 10;

}  // namespace

GameplayManager* GameplayManager::_instance() {
    return cachedInstance(_mainInstance);
}

void GameplayManager::start() {
    InitialisationFunc();
}

void GameplayManager::InitialisationFunc() {
    // Summed wide, so that no stored level overflows it. A level below 0 (no play reaches
    // one) would take the goal under the first one, and 0 or less would leave the progress
    // bar nothing to divide by: the first goal, 10, is the floor.
    std::int64_t goal = std::int64_t{StaticChecks::currentKillCountToFinish} +
                        2 * std::int64_t{StaticChecks::currentLevel};
    if (goal > StaticChecks::maxKillCountToFinish) goal = StaticChecks::maxKillCountToFinish;
    StaticChecks::currentKillCountToFinish =
        static_cast<std::int32_t>(std::max<std::int64_t>(goal, kFirstKillGoal));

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

    const std::string levelLabel = trf("Level %d", StaticChecks::currentLevel);
    levelAtGameplayTxt->setText(levelLabel);
    levelAtGameplayTxt.object()->setActive(false);
    currentLevelTxt->setText(levelLabel);

    cheerUpDialogues = {tr("GOOOAAAL!"),    tr("SPLENDID!"),    tr("PERFECT LAUNCH!"),
                        tr("AMAAAZZING!"),  tr("NICE SHOT!"),   tr("AWEESSOME!"),
                        tr("BRILLLLIANT!"), tr("EXCELLLLENT!"), tr("FANTASTIC!"),
                        tr("GREAT SHOT!"),  tr("PERFECT!"),     tr("SUPERRBB!"),
                        tr("WOOOOOOW!")};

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

    ClearFieldForPlay();
    mainPlayerDragon->setActive(true);
    PlayerController::_instance()->canPlayerFire = true;

    // The spawner started at initialisation keeps running: two feed the play.
    waveRoutines.push_back(startRoutine(EnemySpawner()));
}

// The aliens that flew behind the menu, and their shots, burst as the dragon comes in: it
// starts in an empty sky whatever moment PLAY was pressed, and the next alien enters at the
// right edge, its first shot about three seconds away. Nothing scores and nothing counts
// toward the kill goal; the spawners go on as they were.
void GameplayManager::ClearFieldForPlay() {
    auto burst = [](const char* tag, const TemplateRef& efx, float scale) {
        for (Obj gone : findObjectsWithTag(tag)) {
            if (efx)
                instantiate(efx, gone->position(), gone->rotation())
                    ->setLocalScale({scale, scale, 1});
            // Put out of play at once: a gun whose wait ends later in this frame fires no more.
            gone->setActive(false);
            destroy(gone);
        }
    };
    burst(Tags::Enemy, fieldClearAlienEfx, 0.5f);
    burst(Tags::EnemyBullet, fieldClearBulletEfx, 1);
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
    // The place of n in the runs 1..r, r+1..2r, ...: what a walk through the first n / r + 1
    // runs finds, without walking half a billion of them for a level near the 32-bit limit.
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
        reviveCountDownTxt->setText(tr("G0"));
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
        // end at once and the play could never be won. They go before the new ones start,
        // and the power-ups their game-over wave ends still owed come now.
        const std::size_t lost = waveRoutines.size();
        for (std::size_t i = std::min(gameOverWaveEnds, lost); i < lost; ++i) PlaceWaveEndPowerUp();
        for (RoutineId id : waveRoutines) stopRoutine(id);
        waveRoutines.clear();
        gameOverWaveEnds = 0;
        // As many spawners as fed the lost life (two: the menu's and the play's), so that the
        // new life's waves are as dense as those of a play never interrupted.
        for (std::size_t i = 0; i < std::max<std::size_t>(lost, 1); ++i)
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
