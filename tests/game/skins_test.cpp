// The skins screen through the headless runner: prices and marks on a fresh store,
// buying, the missing-coins badge, the automatic unlock by level and the all-skins flag.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/run_game.h"

namespace zv {
namespace {

using test::Json;
using test::runGame;
using test::RunResult;

// The gameplay scene is up by 1.1 s; the skins screen opens at 1.5 s.
constexpr const char* kOpenSkins = "1.5 press skinBtn\n";

// The child name is appended with no separator, so part(3, "Price") gives
// "playerSkinBtnParents[3]Price". The press commands in the scripts use the same name without a
// child.
std::string part(int skin, const std::string& child) {
    return "playerSkinBtnParents[" + std::to_string(skin) + "]" + child;
}

// Values come back in trace order, one for each write. Comparing the result with a one-element
// vector therefore checks the value and also that the key was written just once, while an empty
// vector means it was not written at all.
std::vector<int> stored(const RunResult& run, const std::string& key) {
    std::vector<int> values;
    for (const Json& e : run.events("store"))
        if (e["key"] == key) values.push_back(e["value"].get<int>());
    return values;
}

// The bound is inclusive, so a sound played at the very moment of a press at `t` counts. Passing 0
// covers the whole run.
int sfxAfter(const RunResult& run, const std::string& clip, double t) {
    int n = 0;
    for (const Json& e : run.events("sfx"))
        if (e["clip"] == clip && e["t"].get<double>() >= t) ++n;
    return n;
}

TEST(Skins, FreshStoreOwnsSkinZeroAndPricesTheRest) {
    RunResult run = runGame({"--seconds", "2"}, kOpenSkins);
    ASSERT_TRUE(run.ok()) << run.err;
    // NE false fails only on a traced false, so marks that are expected to be on need not have
    // been switched on explicitly during the run. Marks that must be off are compared with EQ
    // false, which is stricter.
    EXPECT_NE(run.lastActive(part(0, "Selected")), false);
    EXPECT_EQ(run.lastActive(part(0, "Price")), false);
    EXPECT_EQ(run.lastActive(part(0, "PriceCoin")), false);
    EXPECT_EQ(run.lastActive(part(0, "Locked")), false);
    // Skin i costs 10000 * i, so the range runs from 10000 for skin 1 to 140000 for skin 14. The
    // purchase tests below derive their coin amounts from this rule.
    for (int i = 1; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(run.lastText(part(i, "Price")), std::to_string(10000 * i));
        EXPECT_NE(run.lastActive(part(i, "Price")), false);
        EXPECT_NE(run.lastActive(part(i, "PriceCoin")), false);
        EXPECT_NE(run.lastActive(part(i, "Locked")), false);
        EXPECT_EQ(run.lastActive(part(i, "Selected")), false);
        EXPECT_NE(run.lastActive(part(i, "NeedBadge")), true);
    }
    EXPECT_EQ(run.finalState()["currentSelectedSkin"], 0);
}

TEST(Skins, ExactCoinsBuySelectAndMarkTheSkin) {
    // 30000 is exactly the price of skin 3, the boundary at which a purchase must still go through
    // and leave 0 coins.
    RunResult run = runGame({"--seconds", "2.5", "--set", "totalCoins=30000"},
                            std::string(kOpenSkins) + "2 press playerSkinBtnParents[3]\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(stored(run, "totalCoins"), std::vector<int>{0});
    EXPECT_EQ(stored(run, "isSkinsUnlocked3"), std::vector<int>{1});
    EXPECT_EQ(stored(run, "currentSelectedSkin"), std::vector<int>{3});
    // Counting from 2 s leaves out whatever the press at 1.5 s that opened the screen played.
    EXPECT_EQ(sfxAfter(run, "ButtonClick", 2), 1);
    EXPECT_EQ(run.lastActive(part(3, "Selected")), true);
    EXPECT_EQ(run.lastActive(part(3, "Locked")), false);
    EXPECT_EQ(run.lastActive(part(0, "Selected")), false);
    EXPECT_EQ(run.finalState()["totalCoins"], 0);
    EXPECT_EQ(run.finalState()["currentSelectedSkin"], 3);
}

TEST(Skins, OneCoinShortShowsNeedOneOnThatSkinOnly) {
    // With 29999 coins, skin 3 is short by 30000 - 29999 = 1 and skin 4 by 40000 - 29999 = 10001.
    // Skin 4 is pressed first, so that its badge has to give way to the one on skin 3.
    RunResult run = runGame({"--seconds", "2.5", "--set", "totalCoins=29999"},
                            std::string(kOpenSkins) +
                                "1.8 press playerSkinBtnParents[4]\n"
                                "2 press playerSkinBtnParents[3]\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(run.lastText(part(3, "Need")), "Need 1");
    EXPECT_EQ(run.lastActive(part(3, "NeedBadge")), true);
    EXPECT_EQ(run.lastActive(part(3, "Need")), true);
    // The badge shown on skin 4 a moment earlier is gone again.
    EXPECT_EQ(run.lastText(part(4, "Need")), "Need 10001");
    EXPECT_EQ(run.lastActive(part(4, "NeedBadge")), false);
    // Counting from 1.8 s takes in both refused presses.
    EXPECT_EQ(sfxAfter(run, "NotEnoughCoins", 1.8), 2);
    // A refused purchase must leave the store untouched, so neither the coins nor the ownership
    // may be written, not even with their old values.
    EXPECT_TRUE(stored(run, "totalCoins").empty());
    EXPECT_TRUE(stored(run, "isSkinsUnlocked3").empty());
    EXPECT_EQ(run.finalState()["totalCoins"], 29999);
}

TEST(Skins, TheAutomaticUnlockHandsOutOnlyTheBandsSkin) {
    struct Case {
        int level;
        std::vector<std::string> extra;
    };
    // Each of these starts must pass without an unlock, a sound or a pop-up. The level 20 case
    // already owns skin 2.
    const Case quiet[] = {{6, {}}, {20, {"--set", "isSkinsUnlocked2=1"}}, {101, {}}};
    for (const Case& c : quiet) {
        SCOPED_TRACE(c.level);
        std::vector<std::string> args = {"--seconds", "2", "--set",
                                         "HighestUnlockedLevel=" + std::to_string(c.level)};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        RunResult run = runGame(args);
        ASSERT_TRUE(run.ok()) << run.err;
        // rfind with start 0 matches only at the front of the key, so this finds a write for
        // whichever skin number. The case that presets isSkinsUnlocked2 expects none either, so a
        // value given by --set must not show up as a store event.
        EXPECT_EQ(run.first("store",
                            [](const Json& e) {
                                return e["key"].get<std::string>().rfind("isSkinsUnlocked", 0) == 0;
                            }),
                  nullptr);
        EXPECT_EQ(sfxAfter(run, "SkinUnlock", 0), 0);
        EXPECT_NE(run.lastActive("AutoSkinUnlockedPopUpParent"), true);
    }

    // Level 21 reached by play: level 20 won, then the next level.
    RunResult run = runGame({"--seconds", "8", "--set", "HighestUnlockedLevel=20"},
                            "1.5 press PlayBtnFunc\n2 key W\n5.5 press nextLevelBtn\n"
                            "7 dump\n7.5 press SelectAutoUnlockedSkinBtnFunc\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(stored(run, "isSkinsUnlocked3"), std::vector<int>{1});
    EXPECT_EQ(sfxAfter(run, "SkinUnlock", 0), 1);
    const auto dumps = run.events("state");
    // The first state must be the dump at 7 s, taken before the pop-up's button is pressed at 7.5
    // s. Another one is required so that the first cannot be the state at the end of the run.
    ASSERT_GE(dumps.size(), 2u);
    EXPECT_EQ(dumps.front()["currentSelectedSkin"], 0) << "not selected before the pop-up's button";
    // By the end the pop-up is closed again and lastActive reports only that, so its appearance
    // has to be searched for in the trace.
    EXPECT_NE(run.first("active",
                        [](const Json& e) {
                            return e["obj"] == "AutoSkinUnlockedPopUpParent" && e["on"] == true;
                        }),
              nullptr);
    EXPECT_EQ(stored(run, "currentSelectedSkin"), std::vector<int>{3});
    EXPECT_EQ(run.lastActive("AutoSkinUnlockedPopUpParent"), false);
    EXPECT_EQ(run.lastActive(part(3, "Selected")), true);
    EXPECT_EQ(run.finalState()["currentSelectedSkin"], 3);
}

TEST(Skins, BuyingTheLastLockedSkinSetsAllUnlocked) {
    // Skin 14 costs 140000, so 5 coins are left over. Skins 1 to 13 are preset below, which makes
    // 14 the only one still locked.
    std::vector<std::string> args = {"--seconds", "2.5", "--set", "totalCoins=140005"};
    for (int i = 1; i < 14; ++i) {
        args.push_back("--set");
        args.push_back("isSkinsUnlocked" + std::to_string(i) + "=1");
    }
    RunResult run = runGame(args, std::string(kOpenSkins) + "2 press playerSkinBtnParents[14]\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(stored(run, "isAllSkinsUnlocked"), std::vector<int>{1});
    EXPECT_EQ(stored(run, "totalCoins"), std::vector<int>{5});
    EXPECT_EQ(run.finalState()["isAllSkinsUnlocked"], 1);
}

}  // namespace
}  // namespace zv
