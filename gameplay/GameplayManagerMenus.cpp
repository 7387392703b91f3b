// The button-facing half of the controller: the settings switches, the settings, skins
// and level-map screens, the pop-up box, the reachability probe, replay and next level,
// and the three rewarded offers with their handlers.

#include <string>
#include <utility>

#include "ads/AdManager.h"
#include "audio/SoundsAndSfxHandler.h"
#include "gameplay/GameplayManager.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/sound_manager.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/web_client.h"
#include "state/Saturate.h"
#include "state/SavedKeys.h"
#include "state/StaticChecks.h"
#include "unlockables/LevelsHandler.h"

namespace zv {

namespace {

void setAnchoredPosition(Obj element, Vec2 at) {
    element->rect()->anchoredPosition = at;
}

void setInteractable(Obj element, bool interactable) {
    element->button()->interactable = interactable;
}

}  // namespace

// Asking for the value already held plays no click and writes nothing, but still refreshes the
// buttons, the volume and the mute, so a call with the current setting is a silent resync. Pass
// only 0 or 1: another number, say 2, would be stored yet match neither branch below and leave the
// screen and the volume as they were.
void GameplayManager::SoundOnAndOffBtnFunc(int musicValue) {
    if (musicValue != StaticChecks::musicOnOrOff) {
        SoundsAndSfxHandler::ButtonClickSFXPlay();
        StaticChecks::musicOnOrOff = musicValue;
        Store::setInt(SavedKeys::musicOnOrOff, musicValue);
    }
    // The package offers only a toggle, so its mute state is brought in line with the setting.
    if (StaticChecks::musicOnOrOff == 1) {
        soundOnBtn->setActive(true);
        soundOffBtn->setActive(false);
        AudioListener::setVolume(1.0f);
        if (SoundManager::isMuted()) SoundManager::toggleMute();
    } else if (StaticChecks::musicOnOrOff == 0) {
        soundOnBtn->setActive(false);
        soundOffBtn->setActive(true);
        AudioListener::setVolume(0.0f);
        if (!SoundManager::isMuted()) SoundManager::toggleMute();
    }
}

// Same pattern as the music switch: a changed value clicks and is saved, an unchanged one only
// redraws the pair of buttons. Values other than 0 and 1 redraw nothing.
void GameplayManager::VibrateOnAndOffBtnFunc(int vibrateValue) {
    if (vibrateValue != StaticChecks::vibrateOnOrOff) {
        SoundsAndSfxHandler::ButtonClickSFXPlay();
        StaticChecks::vibrateOnOrOff = vibrateValue;
        Store::setInt(SavedKeys::vibrateOnOrOff, vibrateValue);
    }
    if (StaticChecks::vibrateOnOrOff == 1) {
        vibrateOnBtn->setActive(true);
        vibrateOffBtn->setActive(false);
    } else if (StaticChecks::vibrateOnOrOff == 0) {
        vibrateOnBtn->setActive(false);
        vibrateOffBtn->setActive(true);
    }
}

// The first call while canInitCheckRandomColorSkin is set counts as set-up rather than a tap: it
// makes no sound, and for a locked skin it puts up the watch-ad blocker and leaves. Later calls
// click, and while the skin is locked they stop there with the selection unchanged. The choice
// goes to StaticChecks only; nothing is written to the store here.
void GameplayManager::RandomColorSkinBtnFunc(int randomSkinValue) {
    if (canInitCheckRandomColorSkin) {
        canInitCheckRandomColorSkin = false;
        if (!StaticChecks::isRandomColorsSkinUnlocked) {
            randomColorSkinWatchAdBlockerImage->setActive(true);
            return;
        }
    } else {
        SoundsAndSfxHandler::ButtonClickSFXPlay();
        if (!StaticChecks::isRandomColorsSkinUnlocked) return;
    }
    StaticChecks::isRandomColorsSkinSelected = randomSkinValue;
    randomColorSkinWatchAdBlockerImage->setActive(false);
    if (randomSkinValue == 1) {
        randomColorSkinOnBtn->setActive(true);
        randomColorSkinOffBtn->setActive(false);
    } else if (randomSkinValue == 0) {
        randomColorSkinOnBtn->setActive(false);
        randomColorSkinOffBtn->setActive(true);
    }
}

void GameplayManager::ColorfullSkinUnlockedFunc() {
    // The flag has to be set before the call, because RandomColorSkinBtnFunc returns early for a
    // locked skin and would neither select it nor take the blocker away.
    StaticChecks::isRandomColorsSkinUnlocked = true;
    RandomColorSkinBtnFunc(1);
}

void GameplayManager::SettingMenuOnBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    // The on and off buttons of a pair share one position, since the switches above show just one
    // of the two at a time. Moving one button means moving its twin, or the control would jump
    // when tapped.
    setAnchoredPosition(soundOffBtn, {-150, 500});
    setAnchoredPosition(soundOnBtn, {-150, 500});
    setAnchoredPosition(vibrateOffBtn, {150, 500});
    setAnchoredPosition(vibrateOnBtn, {150, 500});
    settingOnBtn->setActive(false);
    settingOffBtn->setActive(true);
    settingMenuParent->setActive(true);
}

void GameplayManager::SettingMenuOffBtnFunc() {
    SoundsAndSfxHandler::CloseBtnSFXPlay();
    settingOffBtn->setActive(false);
    settingOnBtn->setActive(true);
    settingMenuParent->setActive(false);
}

void GameplayManager::SkinShowBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    skinsMenuParent->setActive(true);
    // Both settings buttons go, whichever was showing, so the panel can be neither opened nor
    // closed from the skins screen. SkinHideBtnFunc brings back settingOnBtn.
    settingOnBtn->setActive(false);
    settingOffBtn->setActive(false);
    skinBtn->setActive(false);
    colorFullSkinBtn->setActive(false);
    tutorialTxt->setActive(false);
    gameNameTxt->setActive(false);
}

void GameplayManager::SkinHideBtnFunc() {
    SoundsAndSfxHandler::CloseBtnSFXPlay();
    skinsMenuParent->setActive(false);
    settingOnBtn->setActive(true);
    settingOffBtn->setActive(false);
    skinBtn->setActive(true);
    colorFullSkinBtn->setActive(false);
    tutorialTxt->setActive(true);
    // The check comes first because the tutorial text may carry no tween; one that exists is set
    // running once the text is active again.
    if (Tween::has(tutorialTxt)) Tween::setRunning(tutorialTxt, true);
    gameNameTxt->setActive(true);
    // Closes the settings panel too, in case it was open when the skins screen came up, and leaves
    // settingOnBtn as the button shown.
    SettingMenuOffBtnFunc();
}

void GameplayManager::LevelsShowBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    levelsMenuParent->setActive(true);
}

void GameplayManager::LevelsHideBtnFunc() {
    SoundsAndSfxHandler::CloseBtnSFXPlay();
    levelsMenuParent->setActive(false);
}

void GameplayManager::UnLockAllLevelsBtnEnableOrDisableFunc(bool canActive) {
    unlockAllLevelsBtn->setActive(canActive);
}

void GameplayManager::UnlockAllLevelsBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    // No message is needed on this early return: the probe has already put up the no-internet
    // pop-up.
    if (!HasInternetConnection()) return;
    _instance()->LevelsPurchasePassFunc();
}

void GameplayManager::LevelsPurchasePassFunc() {
    if (LevelsHandler* map = LevelsHandler::_instance()) map->UnlockAllLevelsFunc();
    PopUpMsgParentEnableFunc("purchasePassLevels");
}

// The purpose is matched as an exact, case-sensitive string, and one that is not listed shows the
// error text instead of failing. A new message needs a branch here as well as its caller. Each
// call adds its own close timer to popUpCloseTimers, so the list can hold several ids at once.
void GameplayManager::PopUpMsgParentEnableFunc(std::string purpose) {
    std::string text = tr("parameter not match error!");
    if (purpose == "noInternet")
        text = noInternetMsg;
    else if (purpose == "adFail")
        text = adFailMsg;
    else if (purpose == "purchasePassLevels")
        text = levelsPurchasePassMsg;
    else if (purpose == "coinsAdded")
        text = coinsAddedMsg;
    else if (purpose == "levelSkipped")
        text = levelSkipedMsg;
    else if (purpose == "lastLevelCompleted")
        text = lastLevelCompletedMsg;

    popUpMsgTxt->setText(text);
    popUpMsgParent->setActive(true);
    Debug::event("popup", "text", text);
    // A pop-up already showing is overwritten; its earlier timer still runs and closes
    // the box 5 s after the first opening.
    popUpCloseTimers.push_back(startRoutine(DelayGameplayManager("autoOffPopUpPanel", 5.0f)));
}

// Cancelling the pending timers along with the box matters when a message is closed early: a timer
// left over from it would otherwise cut short the next message.
void GameplayManager::PopUpMsgParentDisableFunc() {
    popUpMsgParent->setActive(false);
    // Only the pop-up's own close timers: the waves, the revive and the end-of-play
    // routines of this controller must keep running.
    std::vector<RoutineId> timers = std::exchange(popUpCloseTimers, {});
    for (RoutineId timer : timers) stopRoutine(timer);
}

// Not a plain query: a failed probe also opens the no-internet pop-up, so callers simply return on
// false. It makes a web request on each call, so keep it to button taps and out of per-frame code.
// The address comes from the settings under "probeUrl".
bool GameplayManager::HasInternetConnection() {
    if (WebClient::openRead(Settings::text("probeUrl", "http://example.com/"))) return true;
    _instance()->PopUpMsgParentEnableFunc("noInternet");
    return false;
}

// A one-shot gate shared by replay, next level and the language change. The first caller gets true
// and must go on to load the scene; later callers get false for as long as the flag stays set.
// Without it a double tap would bank the coins twice and start two loads.
bool GameplayManager::BeginSceneReload() {
    if (sceneReloading) return false;
    sceneReloading = true;
    return true;
}

void GameplayManager::ReplayBtnFunc() {
    if (!BeginSceneReload()) return;
    isGameOver = false;
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    // The play's coins join the total only here and in NextLevelBtnFunc, so a total of 100 with 12
    // collected becomes 112. The sum saturates rather than wrapping, and it is stored before the
    // load begins.
    StaticChecks::totalCoins = saturatingAdd(StaticChecks::totalCoins, collectedCoins);
    Store::setInt(SavedKeys::totalCoins, StaticChecks::totalCoins);
    startRoutine(LoadSceneCustom(1));
}

void GameplayManager::NextLevelBtnFunc() {
    if (!BeginSceneReload()) return;
    nextLevelBtn->setActive(false);
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    StaticChecks::totalCoins = saturatingAdd(StaticChecks::totalCoins, collectedCoins);
    Store::setInt(SavedKeys::totalCoins, StaticChecks::totalCoins);
    // A bonus level does not move the campaign on: its coins are banked, but currentLevel stays
    // where it was.
    if (StaticChecks::IsBonusLevel == 0)
        StaticChecks::currentLevel = levelAfter(StaticChecks::currentLevel);
    // A level replayed from the map and won again opens nothing new, so the level after it
    // hands out no skin: the skin of a band is earned by passing the campaign up to it.
    StaticChecks::currentLevelReachedByPlay = passedNewestLevel;
    startRoutine(LoadSceneCustom(1));
}

void GameplayManager::ReviveBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasInternetConnection()) {
        // Offline there is no video to offer, so the tap gives up the chance and ends the play.
        // Clearing canRevive first keeps a second tap from starting GameOverFunc again.
        if (canRevive) {
            canRevive = false;
            startRoutine(GameOverFunc());
        }
        return;
    }
    if (!canRevive) return;
    // Spent before the video starts, so further taps cannot ask for another one. The purpose must
    // also be set before the call, as AdFailFunc reads it to decide what a failure means.
    canRevive = false;
    StaticChecks::rewardedVideAdsWatchPurpose = "revive";
    if (StaticChecks::testingKPINoAds)
        ReviveAdPassFunc();
    else
        AdManager::_instance()->ShowRewardedVideoAdsFunc();
}

void GameplayManager::coins2XBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    // The connection is tested before can2xCoins is cleared, so a tap made offline does not use up
    // the offer.
    if (!HasInternetConnection() || !can2xCoins) return;
    can2xCoins = false;
    StaticChecks::rewardedVideAdsWatchPurpose = "coins2x";
    // With the testing switch on, the reward handler runs straight away and no video is requested;
    // the other two offers do the same.
    if (StaticChecks::testingKPINoAds)
        Coins2XAdPassFunc();
    else
        AdManager::_instance()->ShowRewardedVideoAdsFunc();
}

void GameplayManager::skipLevelBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasInternetConnection()) return;
    StaticChecks::rewardedVideAdsWatchPurpose = "skiplevel";
    if (StaticChecks::testingKPINoAds)
        SkipLevelAdPassFunc();
    else
        AdManager::_instance()->ShowRewardedVideoAdsFunc();
}

void GameplayManager::ReviveAdPassFunc() {
    // Won by the bullets still in flight while the video played: nothing is left to revive.
    if (levelCompleted) return;
    // The fail menu goes at once and the "revive" step follows a second later through the delay
    // routine.
    levelPassFailMenuParent->setActive(false);
    startRoutine(DelayGameplayManager("revive", 1.0f));
}

void GameplayManager::Coins2XAdPassFunc() {
    // The product is worked out in 64 bits and then brought back into range, so a large count
    // cannot overflow on the way. Only collectedCoins changes; the total receives the raised
    // amount when replay or next level banks it.
    collectedCoins = saturated(std::int64_t{collectedCoins} * 5);
    collectedCoinsTxt->setText(std::to_string(collectedCoins));
    setInteractable(coins2xBtn, false);
    PopUpMsgParentEnableFunc("coinsAdded");
}

void GameplayManager::SkipLevelAdPassFunc() {
    // The level skipped and the coins banked on the way to the next one are saved together.
    Store::Group skip;
    setInteractable(skipLevelBtn, false);
    // Must be compared before the next line raises HighestUnlockedLevel. With both at 7 the newest
    // level counts as passed; after the raise the two would differ and the test would fail.
    // NextLevelBtnFunc then reads passedNewestLevel.
    if (StaticChecks::currentLevel == StaticChecks::HighestUnlockedLevel) passedNewestLevel = true;
    StaticChecks::HighestUnlockedLevel = levelAfter(StaticChecks::HighestUnlockedLevel);
    Store::setInt(SavedKeys::HighestUnlockedLevel, StaticChecks::HighestUnlockedLevel);
    PopUpMsgParentEnableFunc("levelSkipped");
    // Banks the coins, moves currentLevel on and loads the scene, all while the store group above
    // is still open.
    NextLevelBtnFunc();
}

void GameplayManager::AdFailFunc() {
    // The purpose left by the offer's button picks the outcome. A failed revive video ends the
    // play, since the player has nothing left to continue with, while the other two only show the
    // message.
    const std::string& purpose = StaticChecks::rewardedVideAdsWatchPurpose;
    if (purpose == "revive") {
        reviveBtn->setActive(false);
        startRoutine(GameOverFunc());
        PopUpMsgParentEnableFunc("adFail");
    } else if (purpose == "coins2x" || purpose == "skiplevel") {
        PopUpMsgParentEnableFunc("adFail");
    } else {
        Debug::log("ad Failed Calls for some other purpose");
    }
}

}  // namespace zv
