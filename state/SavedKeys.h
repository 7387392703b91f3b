#pragma once
// The keys of the saved progress: 32-bit integers in the store, case-sensitive.

#include <string>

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

}  // namespace zv::SavedKeys
