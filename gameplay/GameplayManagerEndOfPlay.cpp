// The end of a play: the game over with its one revive offer and countdown, the level
// completion with its saved unlock and confetti, the confetti colour, the vibration
// gate and the collected-coins badge.

#include <string>

#include "audio/Music.h"
#include "audio/SoundsAndSfxHandler.h"
#include "combat/DestroyOnCon.h"
#include "combat/PlayerController.h"
#include "gameplay/Comfort.h"
#include "gameplay/GameplayManager.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/tween.h"
#include "platform/vibration.h"
#include "state/SavedKeys.h"
#include "state/StaticChecks.h"

namespace zv {

namespace {

// Sends currentLevel as it is at the moment of the call, in the same form as PlayBtnFunc sends it
// with Start, so that the start and the end of a play name the same level.
void recordProgression(Analytics::Progression status) {
    if (StaticChecks::analyticsActive())
        Analytics::progressionEvent(status, Device::appVersion(),
                                    std::to_string(StaticChecks::currentLevel));
}

// Skip on the newest level (the player is stuck there), coins on an older one.
void offerSkipOrCoins(GameplayManager& gm) {
    // Exactly one of the two buttons is shown: on level 7 with 7 the highest unlocked it is the
    // skip, on level 3 it is the coins.
    const bool newest = StaticChecks::currentLevel == StaticChecks::HighestUnlockedLevel;
    gm.skipLevelBtn->setActive(newest);
    gm.coins2xBtn->setActive(!newest);
}

}  // namespace

// Runs as a routine because the first branch has to wait out the revive offer before it shows the
// try-again choices. canRevive is only read here, not cleared.
Routine GameplayManager::GameOverFunc() {
    if (canRevive) {
        coins2xBtn->setActive(false);
        replayBtn->setActive(false);
        nextLevelBtn->setActive(false);
        skipLevelBtn->setActive(false);
        passOrFailTxt.object()->setActive(false);
        XPercentCompletedTxt.object()->setActive(false);

        reviveBtn->setActive(true);
        // Started as a routine of its own, so the countdown runs beside the wait below instead of
        // before it.
        startRoutine(ReviveTimerFunc());
        levelPassFailMenuParent->setActive(true);

        // Has to outlast the countdown, which with the default reviveAnimationTime of 3 asks for
        // 31 waits of 0.1 s, 3.1 s in sum. A longer countdown needs a longer wait here, or the
        // try-again choices appear while the revive is still on offer.
        co_await wait(4.0f);

        // Bullets still in flight may have won the level during the wait, or a revive may
        // have: a level saved as won keeps its completion screen.
        if (levelCompleted) co_return;
        replayBtn->setActive(true);
        passOrFailTxt->setText(tr("TRY AGAIN"));
        offerSkipOrCoins(*this);
        passOrFailTxt.object()->setActive(true);
    } else if (!levelCompleted) {
        // With no revive to offer, the failure is recorded at once; in the other branch
        // ReviveTimerFunc records it when the countdown ends.
        recordProgression(Analytics::Progression::Fail);
        passOrFailTxt->setText(tr("TRY AGAIN"));
        passOrFailTxt.object()->setActive(true);
        reviveBtn->setActive(false);
        nextLevelBtn->setActive(false);
        replayBtn->setActive(true);
        offerSkipOrCoins(*this);
        levelPassFailMenuParent->setActive(true);
        music->AfterGameOverPlay();
        co_await wait(0.5f);
    }
}

Routine GameplayManager::ReviveTimerFunc() {
    ImageRef fill = reviveBtn;
    // Single precision on purpose: 30 steps of 0.1 sum to just under 3, so the
    // countdown of 3 s takes 31 steps.
    float counter = 0;
    while (counter <= reviveAnimationTime) {
        co_await wait(0.1f);
        counter += 0.1f;
        // The image fills up as time runs out: 1.5 s into a countdown of 3 s it stands at one
        // half.
        fill->fillAmount = counter / reviveAnimationTime;
    }
    reviveBtn->setActive(false);
    recordProgression(Analytics::Progression::Fail);
    co_await nextFrame();
}

// Prepares the completion screen but does not open it: the buttons and texts are set here, and
// ShowConfettiBlast activates their parent after the bursts.
void GameplayManager::LevelCompletedFunc() {
    // Declared first, so that its scope covers the whole function, the saved unlock included.
    Store::Group completion;
    // GameOverFunc tests this flag when its wait ends and then leaves the buttons set below alone.
    levelCompleted = true;
    recordProgression(Analytics::Progression::Complete);

    if (PlayerController* dragon = PlayerController::_instance()) dragon->canPlayerFire = false;
    // From here on the dragon is out of the fight: without its tag, its collider and its contact
    // script, a shot still in flight cannot turn the win into a hit. The collider and the script
    // are each looked up and tested first, so a dragon without them is accepted.
    mainPlayerDragon->setTag("Untagged");
    if (BoxCollider2D* box = mainPlayerDragon->boxCollider2D()) box->setEnabled(false);
    if (DestroyOnCon* contacts = mainPlayerDragon->getScript<DestroyOnCon>())
        contacts->setEnabled(false);

    XPercentCompletedTxt.object()->setActive(false);
    passOrFailTxt.object()->setActive(true);
    reviveBtn->setActive(false);
    nextLevelBtn->setActive(true);
    skipLevelBtn->setActive(false);
    replayBtn->setActive(false);
    coins2xBtn->setActive(true);

    collectedCoinsTxt->setText(std::to_string(collectedCoins));

    // Only a win on the newest level moves the unlock on. Replaying level 3 with 7 unlocked saves
    // nothing and leaves passedNewestLevel false, so progress never goes back.
    if (StaticChecks::HighestUnlockedLevel == StaticChecks::currentLevel) {
        passedNewestLevel = true;
        StaticChecks::HighestUnlockedLevel = levelAfter(StaticChecks::currentLevel);
        Store::setInt(SavedKeys::HighestUnlockedLevel, StaticChecks::HighestUnlockedLevel);
    }

    passOrFailTxt->setText(trf("LEVEL %d COMPLETED", StaticChecks::currentLevel));

    startRoutine(ShowConfettiBlast());
}

// Fires three pairs of bursts, one from each side, then opens the completion menu. The waits add
// up to about 2.7 s, so the menu follows the celebration rather than covering it.
Routine GameplayManager::ShowConfettiBlast() {
    int count = 3;
    float delay = 0.5f;
    GamePlayVibrate(90);
    while (count > 0) {
        SoundsAndSfxHandler::ExplotionLiteSFXPlay();
        // The index is 0 or 5 once SetPlayerSkinToConfettiFunc has chosen, so the list needs at
        // least six entries when the random colour skin is on.
        const TemplateRef& burst = LevelCompletedconfettiDirectoinalEfx[selectedConfettiEfx];
        instantiate(burst, LevelCompletedDirectionalconfettiEfxLeftPosRef->position(),
                    LevelCompletedDirectionalconfettiEfxLeftPosRef->rotation(),
                    All_Position_Reference_Objs_Parent);
        instantiate(burst, LevelCompletedDirectionalconfettiEfxRightPosRef->position(),
                    LevelCompletedDirectionalconfettiEfxRightPosRef->rotation(),
                    All_Position_Reference_Objs_Parent);
        // The bursts come quicker: 0.5 s, then 0.2 s, then at the next frame.
        co_await wait(delay);
        count -= 1;
        delay -= 0.3f;
        GamePlayVibrate(90);
    }
    co_await wait(2.0f);
    levelPassFailMenuParent->setActive(true);
    replayBtn->setActive(false);
}

void GameplayManager::SetPlayerSkinToConfettiFunc() {
    // PlayBtnFunc calls this as the play starts, so the confetti follows the skin setting of that
    // moment.
    selectedConfettiEfx = StaticChecks::isRandomColorsSkinSelected == 1 ? 5 : 0;
}

void GameplayManager::GamePlayVibrate(int vibratePercentage) {
    // Only the value 1 lets the device vibrate; any other value counts as off.
    if (StaticChecks::vibrateOnOrOff != 1) return;
    // Above 99 the standard vibration is used; a smaller number, such as the 90 of the confetti,
    // is passed on unchanged.
    if (vibratePercentage > 99)
        Vibration::standard();
    else
        Vibration::vibrate(static_cast<std::int64_t>(vibratePercentage));
}

void GameplayManager::CollectedCoinsStatusUpdateFunc() {
    std::string s = "+" + std::to_string(collectedCoins);
    // Called every frame from update(), so the label itself serves as the memory of the last count
    // shown: while it already reads "+12" for 12 coins, nothing is set and nothing shakes.
    if (s == collectedCoinsTxt->text()) return;
    collectedCoinsTxt->setText(std::move(s));
    // Reduced motion leaves out only the shake; the new count is already on the label.
    if (!Comfort::reducedMotion)
        Tween::shakePosition(collectedCoinsStatusParent, {statusShakeRange, statusShakeRange, 0},
                             0.2f);
}

Routine GameplayManager::ShowRandomCheerUpTextFunc() {
    const int pick = Random::range(0, static_cast<int>(cheerUpDialogues.size()));
    // The text and the half-transparent backing are set a second before the dialogue is activated,
    // so it appears complete. It then stays for one second. The pick needs a filled list, which
    // InitialisationFunc provides.
    cheerUpTxt->setText(cheerUpDialogues[pick]);
    Color backing = cheerUpTxtBGImage->color;
    backing.a = 0.5f;
    cheerUpTxtBGImage->color = backing;
    co_await wait(1.0f);
    cheerUpDialogueParent->setActive(true);
    co_await wait(1.0f);
    cheerUpDialogueParent->setActive(false);
}

}  // namespace zv
