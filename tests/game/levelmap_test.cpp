// The level map through the headless runner: open and locked levels, picking a level,
// taps on locked ones, and unlocking them all.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/run_game.h"

namespace zv {
namespace {

using test::Json;
using test::runGame;
using test::RunResult;

// The skin that level 37 hands out is worn first, which closes its pop-up.
constexpr const char* kOpenMap =
    "1.2 press SelectAutoUnlockedSkinBtnFunc\n1.5 press LevelsShowBtnFunc\n";

// Level numbers start at one while the buttons start at zero, so level 5 is index 4. The child's
// name follows the bracket directly: part(4, "Lock") is "levelBtnParents[4]Lock".
std::string part(int index, const std::string& child) {
    return "levelBtnParents[" + std::to_string(index) + "]" + child;
}

// Each level loads under the scene name "Level1", so a reload shows as one more event of that
// name, whichever level it lands on.
std::size_t scenesNamed(const RunResult& run, const std::string& name) {
    std::size_t n = 0;
    for (const Json& e : run.events("scene"))
        if (e["name"] == name) ++n;
    return n;
}

TEST(LevelMap, HighestThirtySevenOpensOneToThirtySeven) {
    RunResult run = runGame({"--seconds", "2", "--set", "HighestUnlockedLevel=37"}, kOpenMap);
    ASSERT_TRUE(run.ok()) << run.err;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i + 1);
        const bool open = i < 37;
        // The last open level is at i = 36 and the first locked one at i = 37. A locked level must
        // have no number text in the trace at all, hence nullopt.
        EXPECT_EQ(run.lastText(part(i, "Number")),
                  open ? std::optional<std::string>(std::to_string(i + 1)) : std::nullopt);
        // A part with no "active" event counts as shown, so a part that ought to be hidden needs
        // an event switching it off.
        EXPECT_EQ(run.lastActive(part(i, "Lock")).value_or(true), !open);
        EXPECT_EQ(run.lastActive(part(i, "Face")).value_or(true), open);
        EXPECT_EQ(run.lastActive(part(i, "Number")).value_or(true), open);
    }
    // A button that was never switched passes too; only a last event that hides it fails.
    EXPECT_NE(run.lastActive("unlockAllLevelsBtn"), false);
}

TEST(LevelMap, PickingAnOpenLevelReloadsOnItAndKeepsTheHighest) {
    RunResult run = runGame({"--seconds", "3", "--set", "HighestUnlockedLevel=37"},
                            std::string(kOpenMap) + "2 press levelBtnParents[4]\n");
    ASSERT_TRUE(run.ok()) << run.err;
    // The launch loads the scene once and the pick loads it again.
    EXPECT_EQ(scenesNamed(run, "Level1"), 2u);
    EXPECT_EQ(run.lastText("currentLevelTxt"), "Level 5");
    EXPECT_EQ(run.finalState()["currentLevel"], 5);
    EXPECT_EQ(run.finalState()["HighestUnlockedLevel"], 37);
    // Picking an older level must not write this key at all, not even with the value it already
    // has.
    EXPECT_EQ(run.first("store", [](const Json& e) { return e["key"] == "HighestUnlockedLevel"; }),
              nullptr);
}

TEST(LevelMap, ALockedLevelDoesNothing) {
    // Index 37 is level 38, the first one past the highest open level.
    RunResult run = runGame({"--seconds", "3", "--set", "HighestUnlockedLevel=37"},
                            std::string(kOpenMap) + "2 press levelBtnParents[37]\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(scenesNamed(run, "Level1"), 1u);
    // Only sounds from the locked press onwards count, as the presses that open the map may make
    // their own.
    EXPECT_EQ(run.first("sfx", [](const Json& e) { return e["t"].get<double>() >= 2; }), nullptr);
    EXPECT_EQ(run.finalState()["currentLevel"], 37);
}

TEST(LevelMap, UnlockAllSavesEveryLevelAndHidesTheButton) {
    RunResult run = runGame({"--seconds", "2.5", "--net", "up"},
                            std::string(kOpenMap) + "2 press unlockAllLevelsBtn\n");
    ASSERT_TRUE(run.ok()) << run.err;
    for (int i = 0; i < 100; ++i) {
        // The stored keys count from zero like the buttons: level 100 is kept under
        // "isLevelUnlocked99".
        const std::string key = "isLevelUnlocked" + std::to_string(i);
        EXPECT_NE(
            run.first("store", [&](const Json& e) { return e["key"] == key && e["value"] == 1; }),
            nullptr)
            << key;
        EXPECT_EQ(run.lastText(part(i, "Number")), std::to_string(i + 1));
        // There is no value_or here, so each lock must have been switched off by an event; a lock
        // with no event fails.
        EXPECT_EQ(run.lastActive(part(i, "Lock")), false);
    }
    EXPECT_EQ(run.finalState()["HighestUnlockedLevel"], 100);
    EXPECT_NE(run.first("store",
                        [](const Json& e) {
                            return e["key"] == "HighestUnlockedLevel" && e["value"] == 100;
                        }),
              nullptr);
    EXPECT_EQ(run.lastActive("unlockAllLevelsBtn"), false);
    EXPECT_NE(run.first("popup", [](const Json& e) { return e["text"] == "All Levels Unlocked"; }),
              nullptr);
}

}  // namespace
}  // namespace zv
