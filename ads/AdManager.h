#pragma once
// The rewarded-video wrapper: keeps one video loaded, shows it on request, and turns
// the plug-in's events into rewards. One instance outlives every scene load.

#include <string>

#include "platform/ads.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class AdManager : public Script {
  public:
    static AdManager* _instance();

    bool isRewardedVideoFullyWatched = false;
    std::string appID;
    std::string videoID;
    bool isTestingAds = false;
    bool canResetSound = false;

    void awake() override;

    void FetchRewardedVideoAdsFunc();
    void ShowRewardedVideoAdsFunc();
    void onRewardedVideoEvent(const std::string& eventName, const std::string& msg);

  private:
    static inline Ref<AdManager> _mainInstance;
};

}  // namespace zv
