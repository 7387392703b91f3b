#pragma once
// The player's progress as a short code that goes from one device to another: the highest
// level open, the coins, the skins owned and the one worn, and the settings a player keeps.
//
// A code is a version byte and a list of named fields (a tag and a whole number each), in
// letters and digits that cannot be mistaken for one another (0-9 and A-Z without I, L, O
// and U), shown in groups of four. Every run of at most 14 characters is followed by two
// check characters, so that any one mistyped character is refused and found, and any two in
// the same run are refused.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv::ProgressCode {

// The format this game writes. A code of a later format is refused, never half read.
inline constexpr std::uint8_t kVersion = 1;
// The number of skins the game has; a code with more is refused.
inline constexpr int kSkinCount = 15;

// What a code carries, by the store's own keys.
struct Progress {
    std::int32_t level = 1;   // HighestUnlockedLevel
    std::int32_t coins = 0;   // totalCoins
    std::uint32_t skins = 1;  // bit N: skin N is owned; skin 0 always is
    std::int32_t worn = 0;    // currentSelectedSkin
    // The settings a player keeps, by store key, in the order of the code's table.
    std::vector<std::pair<std::string, std::int32_t>> settings;
    bool operator==(const Progress&) const = default;
};

// The settings the code carries, by store key, with their default.
struct CarriedSetting {
    std::uint8_t tag;
    const char* key;
    std::int32_t defaultValue;
    std::int32_t least, most;
    // Carried only once the player has chosen it: a device where it was never chosen (it
    // follows the device or settings.ini there) must not undo a choice made on this one.
    bool onlyWhenChosen = false;
};
const std::vector<CarriedSetting>& carriedSettings();

// Reads a store through `get` (key, default → value).
using Getter = std::function<std::int32_t(std::string_view, std::int32_t)>;
Progress read(const Getter& get);

// What is wrong with progress that cannot go into a code (a hand-edited store), if anything.
std::optional<std::string> invalid(const Progress& progress);

// The code in groups of four ("7ZQ4-K0TA-..."). The progress must be valid.
std::string encode(const Progress& progress);
// A code of the given format holding these fields (tag, whole number), as encode() writes
// them: the level 1, the coins 2, the skins owned 3, the skin worn 4, the settings from 32 on.
using Fields = std::vector<std::pair<std::uint8_t, std::uint32_t>>;
std::string encodeFields(std::uint8_t version, const Fields& fields);

struct Decoded {
    std::optional<Progress> progress;
    std::string problem;  // why it was refused, for the player
    int position = 0;     // 1-based place of the wrong character, 0 when none is known
};
// Reads a typed code: case, spaces and dashes do not matter, and O, I and L read as 0, 1, 1.
Decoded decode(std::string_view typed);

// What taking `code` on a device that holds `mine` leaves there.
Progress merged(const Progress& mine, const Progress& code);

// The store's sets that turn `from` into `to`, in the order they are to be made.
std::vector<std::pair<std::string, std::int32_t>> changes(const Progress& from, const Progress& to);

// The address a phone's camera opens: `page` with the code as its `progress` parameter.
std::string pageAddress(std::string_view page, std::string_view code);

}  // namespace zv::ProgressCode
