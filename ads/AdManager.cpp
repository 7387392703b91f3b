#include "ads/AdManager.h"

#include "gameplay/GameplayManager.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "state/SavedKeys.h"
#include "state/StaticChecks.h"

namespace zv {

AdManager* AdManager::_instance() {
    return cachedInstance(_mainInstance);
}

void AdManager::awake() {
    dontDestroyOnLoad(object());
    isRewardedVideoFullyWatched = false;
    Ads::Properties properties;
    properties.testing = isTestingAds;
    // The ad network's identifiers are settings of the installation; the defaults are
    // placeholders that the plug-in accepts.
    appID = Settings::text("adAppId", "app-placeholder-0000");
    videoID = isTestingAds ? Settings::text("adUnitTest", "unit-test-placeholder-0000")
                           : Settings::text("adUnitProduction", "unit-production-placeholder-0000");
    Ads::setRewardedVideoEventHandler(
        [self = Ref<AdManager>(this)](const std::string& eventName, const std::string& msg) {
            if (self) self->onRewardedVideoEvent(eventName, msg);
        });
    Ads::initialise(properties);
}

void AdManager::FetchRewardedVideoAdsFunc() {
    if (!Ads::isRewardedVideoReady()) Ads::loadRewardedVideo(videoID);
}

void AdManager::ShowRewardedVideoAdsFunc() {
    if (Ads::isRewardedVideoReady())
        Ads::showRewardedVideo();
    else
        Ads::loadRewardedVideo(videoID);
}

void AdManager::onRewardedVideoEvent(const std::string& eventName, const std::string& /*msg*/) {
    GameplayManager* gm = GameplayManager::_instance();
    if (eventName == "onAdOpened") {
        // The game goes quiet while the video plays, through the same switch the settings use.
        if (StaticChecks::musicOnOrOff == 1 && gm) {
            canResetSound = true;
            // Marked first: should the process end before the video closes, the next
            // launch gives the player back the sound this switch saves as off.
            Store::setInt(SavedKeys::soundOffForVideo, 1);
            gm->SoundOnAndOffBtnFunc(0);
        }
        isRewardedVideoFullyWatched = false;
    } else if (eventName == "onRewarded") {
        isRewardedVideoFullyWatched = true;
        // The purpose is cleared before the reward, so a second reward event grants nothing.
        std::string& purpose = StaticChecks::rewardedVideAdsWatchPurpose;
        if (purpose == "revive") {
            purpose = "null";
            if (gm) gm->ReviveAdPassFunc();
        } else if (purpose == "coins2x") {
            purpose = "null";
            if (gm) gm->Coins2XAdPassFunc();
        } else if (purpose == "skiplevel") {
            purpose = "null";
            StaticChecks::canShowLevelSkipPopup = true;
            if (gm) gm->SkipLevelAdPassFunc();
        } else {
            Debug::log("current video ad watching purpose is not matching please check here");
        }
    } else if (eventName == "onAdClosed") {
        if (!isRewardedVideoFullyWatched && gm) gm->AdFailFunc();
        if (canResetSound) {
            canResetSound = false;
            if (gm) gm->SoundOnAndOffBtnFunc(1);
            Store::setInt(SavedKeys::soundOffForVideo, 0);
        }
        FetchRewardedVideoAdsFunc();
    }
}

}  // namespace zv
