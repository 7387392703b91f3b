#pragma once
// The game's one piece of process-wide state: settings, progress, the flags that
// several scripts share, the platform facts found at boot and three build switches.
// The part that must outlive the process is copied to and from the store under the
// keys of SavedKeys.h.

#include <cstdint>
#include <limits>
#include <string>

namespace zv {

struct StaticChecks {
    static inline bool platformAndroid = false;
    static inline bool platformIOS = false;
    static inline bool platformEditor = true;
    static inline std::string deviceGraphicApi = "none";
    static inline std::int32_t musicOnOrOff = 1;
    static inline std::int32_t vibrateOnOrOff = 1;
    static inline std::int32_t totalCoins = 0;
    static inline std::int32_t totalLevelsInThisGame = 100;
    static inline std::int32_t currentLevel = 0;
    static inline std::int32_t HighestUnlockedLevel = 1;
    static inline std::int32_t IsBonusLevel = 0;
    static inline std::int32_t currentSelectedSkin = 0;
    static inline std::int32_t isAllSkinsUnlocked = 0;
    static inline bool isRandomColorsSkinUnlocked = true;
    static inline std::int32_t isRandomColorsSkinSelected = 0;
    static inline bool isLevelFinish = false;
    static inline std::int32_t currentKillCountToFinish = 10;
    static inline std::int32_t maxKillCountToFinish = 30;
    static inline bool canShowLevelSkipPopup = false;
    static inline std::string rewardedVideAdsWatchPurpose = "null";
    // The current level was reached in the campaign's own order in this run (the newest open
    // level before it won for the first time, or skipped through a video), not picked on the
    // level map, resumed at launch, or reached from an older level won again: only such a
    // level hands out its band's skin.
    static inline bool currentLevelReachedByPlay = false;
    static constexpr bool canCollectAnalyticsData = true;
    static constexpr bool isTestingWithKorvane = false;
    static constexpr bool testingKPINoAds = false;

    // Analytics is active exactly when data may be collected and this is no publisher test build.
    static constexpr bool analyticsActive() {
        return canCollectAnalyticsData && !isTestingWithKorvane;
    }
};

// The level after `level`. Stored levels are used as they are, however odd, but the last
// level a 32-bit number can hold is followed by itself rather than by an overflow.
constexpr std::int32_t levelAfter(std::int32_t level) {
    return level == std::numeric_limits<std::int32_t>::max() ? level : level + 1;
}

}  // namespace zv
