#pragma once
// The gameplay controller of the gameplay scene: initialisation and the main menu,
// the start of a play, the end of a play (game over, revive, completion), the menus,
// pop-ups and rewards, and the wave spawner. One instance per scene load.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/script.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace zv {

class UIHandler;
class Music;

class GameplayManager : public Script {
  public:
    static GameplayManager* _instance();

    // Gameplay controller.
    TextRef reStartText;
    bool isGameOver = false;
    Ref<UIHandler> UIHCSs;
    Ref<Music> music;
    Obj mainCameraRef;
    Obj mainPlayerDragon;
    TextRef currentLevelTxt;
    TextRef levelAtGameplayTxt;
    TextRef totalCoinsTxt;
    TextRef reviveCountDownTxt;
    Obj mainMenuParent;
    Obj reviveCountDownParent;
    Obj PlayerLifeStatusParent, collectedCoinsStatusParent, cheerUpDialogueParent;
    Obj basicLiveStatisticsParent;
    std::vector<Obj> levelsGraphicsObjs;
    std::int32_t collectedCoins = 0;
    bool canRevive = true, can2xCoins = true, canInitCheckRandomColorSkin = true;
    Vec3 nextlevelBlockPosForCamera;
    std::vector<std::string> cheerUpDialogues;
    // The bursts that the aliens and the alien bullets on the field become as a play starts.
    TemplateRef fieldClearAlienEfx, fieldClearBulletEfx;

    // Wave spawner.
    std::vector<TemplateRef> enemySpawn;
    float enemySpawnCount = 7;
    Vec3 spawnValues;
    TemplateRef PlrBltPower;

    // End of play.
    float reviveAnimationTime = 3;
    Obj LevelCompletedDirectionalconfettiEfxLeftPosRef,
        LevelCompletedDirectionalconfettiEfxRightPosRef;
    Obj All_Position_Reference_Objs_Parent;
    TextRef collectedCoinsTxt;
    TextRef passOrFailTxt;
    TextRef XPercentCompletedTxt;
    TextRef cheerUpTxt;
    ImageRef cheerUpTxtBGImage;
    Obj levelPassFailMenuParent;
    Obj nextLevelBtn, reviveBtn, coins2xBtn, skipLevelBtn, replayBtn;
    std::vector<TemplateRef> LevelCompletedconfettiDirectoinalEfx;
    std::int32_t selectedConfettiEfx = 0;
    float statusShakeRange = 10;

    // Menus, pop-ups and rewards.
    Obj settingMenuParent;
    Obj settingOnBtn, settingOffBtn;
    Obj soundOnBtn, soundOffBtn;
    Obj vibrateOnBtn, vibrateOffBtn;
    Obj randomColorSkinOnBtn, randomColorSkinOffBtn;
    Obj randomColorSkinWatchAdBlockerImage;
    Obj skinsMenuParent;
    Obj skinBtn, colorFullSkinBtn;
    Obj tutorialTxt, gameNameTxt;
    Obj levelsMenuParent;
    Obj unlockAllLevelsBtn;
    Obj popUpMsgParent;
    TextRef popUpMsgTxt;

    void start() override;
    void update() override;

    // Gameplay controller.
    void InitialisationFunc();
    void PlayBtnFunc();
    void LoadLevelsGraphics();
    static int FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX);
    static int GetRoundOfX(int roundOf, int number);
    Routine LoadSceneCustom(int sceneNumber);
    Routine DelayGameplayManager(std::string purpose, float delaytime);
    void IsGameOver();
    bool IsGameOver1();

    // Wave spawner.
    Routine EnemySpawner();

    // End of play.
    Routine GameOverFunc();
    Routine ReviveTimerFunc();
    void LevelCompletedFunc();
    Routine ShowConfettiBlast();
    void SetPlayerSkinToConfettiFunc();
    void GamePlayVibrate(int vibratePercentage);
    void CollectedCoinsStatusUpdateFunc();
    Routine ShowRandomCheerUpTextFunc();

    // Menus, pop-ups and rewards.
    void SoundOnAndOffBtnFunc(int musicValue);
    void VibrateOnAndOffBtnFunc(int vibrateValue);
    void RandomColorSkinBtnFunc(int randomSkinValue);
    void ColorfullSkinUnlockedFunc();
    void SettingMenuOnBtnFunc();
    void SettingMenuOffBtnFunc();
    void SkinShowBtnFunc();
    void SkinHideBtnFunc();
    void LevelsShowBtnFunc();
    void LevelsHideBtnFunc();
    void UnLockAllLevelsBtnEnableOrDisableFunc(bool canActive);
    void UnlockAllLevelsBtnFunc();
    void LevelsPurchasePassFunc();
    void PopUpMsgParentEnableFunc(std::string purpose);
    void PopUpMsgParentDisableFunc();
    static bool HasInternetConnection();
    void ReplayBtnFunc();
    // Claims the scene's one reload: false when a reload is already on its way, so that
    // two presses at once (two fingers) act once.
    bool BeginSceneReload();
    void NextLevelBtnFunc();
    void ReviveBtnFunc();
    void coins2XBtnFunc();
    void skipLevelBtnFunc();
    void ReviveAdPassFunc();
    void Coins2XAdPassFunc();
    void SkipLevelAdPassFunc();
    void AdFailFunc();

    // The waves ended in this play (the trace's `waveCount`).
    std::int32_t wavesEnded() const { return waveCount; }

  private:
    static inline Ref<GameplayManager> _mainInstance;
    std::string noInternetMsg = tr("Please Check The Internet Connection");
    std::string adFailMsg = tr("Ad Failed");
    std::string levelsPurchasePassMsg = tr("All Levels Unlocked");
    std::string coinsAddedMsg = tr("Coins Successfully Added");
    std::string levelSkipedMsg = tr("Level Successfully Skiped");
    std::string lastLevelCompletedMsg = tr("Thanks For Playing Our Game\nSee You Soon :)");
    std::int32_t waveCount = 0;
    // The pop-up's pending close timers: closing the pop-up stops these and nothing else.
    std::vector<RoutineId> popUpCloseTimers;
    // The wave spawners started in this scene; a revive stops those of the lost life.
    std::vector<RoutineId> waveRoutines;
    // How many of them have reached the wave end of a game over, where a power-up is due.
    std::size_t gameOverWaveEnds = 0;
    bool sceneReloading = false;
    // Set by the level completion: the play is won, whatever a game over still has to show.
    bool levelCompleted = false;
    // This play passed the newest open level, by its first win or by a skip: only then is the
    // next level reached in the campaign's own order, and only such a level hands out a skin.
    bool passedNewestLevel = false;
    void PlaceWaveEndPowerUp();
    void ClearFieldForPlay();
};

}  // namespace zv
