#pragma once
// The keys of the saved progress: 32-bit integers in the store, case-sensitive.

#include <string>
#include <string_view>

namespace zv::SavedKeys {

inline constexpr const char* musicOnOrOff = "musicOnOrOff";
inline constexpr const char* vibrateOnOrOff = "vibrateOnOrOff";
inline constexpr const char* HighestUnlockedLevel = "HighestUnlockedLevel";
inline constexpr const char* totalCoins = "totalCoins";
inline constexpr const char* currentSelectedSkin = "currentSelectedSkin";
inline constexpr const char* isAllSkinsUnlocked = "isAllSkinsUnlocked";
inline constexpr const char* highScore = "highScore";
inline constexpr const char* maxCoins = "maxCoins";
// 1 while a rewarded video has switched the player's sound off: a launch that finds it
// (the process ended during the video) switches the sound back on.
inline constexpr const char* soundOffForVideo = "soundOffForVideo";
// "isSkinsUnlocked" followed by the skin number in decimal (1 up to the number of skins − 1).
inline std::string isSkinsUnlocked(int skin) {
    return "isSkinsUnlocked" + std::to_string(skin);
}
// "isLevelUnlocked" followed by the 0-based level index in decimal.
inline std::string isLevelUnlocked(int index) {
    return "isLevelUnlocked" + std::to_string(index);
}
// The language the player chose in the settings (its number in state/Languages.h); 0 or
// none: the device's.
inline constexpr const char* language = "language";
// The page's pending reminder (Unix seconds), which its device keeps in the store.
inline constexpr const char* webReminderDue = "webReminderDue";
// The comfort settings the player chose (1 on, 0 off); a key that is missing was never
// chosen.
inline constexpr const char* reducedMotion = "reducedMotion";
inline constexpr const char* noFlashing = "noFlashing";
inline constexpr const char* toggleFlying = "toggleFlying";
inline constexpr const char* shapedShots = "shapedShots";
// The size of the buttons and texts the player chose, in per cent (100, 125 or 150).
inline constexpr const char* interfaceScale = "interfaceScale";

// Whether `name` is one the game saves: a store holding any other has had bytes changed.
// The numbered names take any index below 1000, so that a later version's extra skins or
// levels do not make this one's store look damaged.
inline bool isSavedKey(std::string_view name) {
    for (const char* fixed :
         {musicOnOrOff, vibrateOnOrOff, HighestUnlockedLevel, totalCoins, currentSelectedSkin,
          isAllSkinsUnlocked, highScore, maxCoins, soundOffForVideo, webReminderDue, language,
          reducedMotion, noFlashing, toggleFlying, shapedShots, interfaceScale})
        if (name == fixed) return true;
    for (std::string_view family : {"isSkinsUnlocked", "isLevelUnlocked"}) {
        if (name.substr(0, family.size()) != family) continue;
        const std::string_view number = name.substr(family.size());
        if (number.empty() || number.size() > 3 || (number[0] == '0' && number.size() > 1))
            return false;
        for (char c : number)
            if (c < '0' || c > '9') return false;
        return true;
    }
    return false;
}

}  // namespace zv::SavedKeys
