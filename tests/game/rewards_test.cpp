// Menus, pop-ups and rewards through whole runs: the sound switch, the pop-up timing,
// revive, coins ×5 and skip through rewarded videos (watched, skipped, no connection),
// sound during a video, replay and next level, and the waves surviving a pop-up's close.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_game.h"

namespace zv {
namespace {

using test::at;
using test::dieAt;
using test::Json;
using test::runGame;

double timeOf(const Json* e) {
    return e ? (*e)["t"].get<double>() : -1;
}

const Json* activeEvent(const test::RunResult& run, const std::string& obj, bool on,
                        double after = -1) {
    return run.find([&](const Json& e) {
        return e["ev"] == "active" && e["obj"] == obj && e["on"] == on && e["t"] > after;
    });
}

std::vector<std::string> popups(const test::RunResult& run) {
    std::vector<std::string> texts;
    for (const Json& e : run.events("popup")) texts.push_back(e["text"]);
    return texts;
}

std::size_t alienSpawnsBetween(const test::RunResult& run, double from, double to) {
    std::size_t n = 0;
    for (const Json& e : run.events("spawn"))
        n += e["tag"] == "Enemy" && e["t"] > from && e["t"] < to;
    return n;
}

// Play at 1.5 s and lose all four lives from 2 s: the revive offer runs from about 3.5 s,
// the fail screen follows at about 7.5 s.
const std::string kDie = "1.5 press PlayBtnFunc\n2 hit\n2.5 hit\n3 hit\n3.5 hit\n";

TEST(SoundSwitch, ChangedValueClicksAndSavesUnchangedOnlyReapplies) {
    auto run = runGame({"--seconds", "3"},
                       "1.5 press settingOnBtn\n2 press soundOnBtn\n2.5 press soundOffBtn\n");
    ASSERT_TRUE(run.ok()) << run.err;
    // At initialisation the current value is applied: volume and faces, no click, no save.
    const Json* first = run.first("listener", [](const Json& e) { return e.contains("volume"); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)["volume"], 1);
    EXPECT_LT(timeOf(first), 1.5);
    EXPECT_EQ(run.first("store", [](const Json& e) { return e["t"] < 1.5; }), nullptr);

    std::vector<int> saved;
    for (const Json& e : run.events("store"))
        if (e["key"] == "musicOnOrOff") saved.push_back(e["value"]);
    EXPECT_EQ(saved, (std::vector<int>{0, 1}));
    std::size_t clicks = 0;
    for (const Json& e : run.events("sfx")) clicks += e["clip"] == "ButtonClick";
    EXPECT_EQ(clicks, 3u);  // the settings button and the two taps
    EXPECT_NEAR(timeOf(activeEvent(run, "soundOffBtn", true)), 2.0, 1e-3);
    EXPECT_NE(run.first("listener", [](const Json& e) { return e.value("volume", -1.0) == 0; }),
              nullptr);
}

TEST(SoundSwitch, SavedOffBootsSilentWithoutSaving) {
    auto run = runGame({"--seconds", "1.5", "--set", "musicOnOrOff=0"});
    ASSERT_TRUE(run.ok()) << run.err;
    const Json* volume = run.first("listener", [](const Json& e) { return e.contains("volume"); });
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ((*volume)["volume"], 0);
    EXPECT_EQ(run.count("store"), 0u);
}

TEST(PopUp, SecondTextAtOnceClosedFiveSecondsAfterTheFirst) {
    // Unlocking all levels without a connection shows "noInternet"; with one it unlocks.
    auto run = runGame({"--seconds", "14"},
                       "1.5 press LevelsShowBtnFunc\n"
                       "2 press unlockAllLevelsBtn\n"
                       "4.9 net up\n"
                       "5 press unlockAllLevelsBtn\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(popups(run), (std::vector<std::string>{"Please Check The Internet Connection",
                                                     "All Levels Unlocked"}));
    EXPECT_NEAR(timeOf(activeEvent(run, "popUpMsgParent", false)), 7.0, 0.02);
    // The later timer went with that close: nothing more happens to the box.
    EXPECT_EQ(activeEvent(run, "popUpMsgParent", false, 7.1), nullptr);
    EXPECT_EQ(activeEvent(run, "popUpMsgParent", true, 5.1), nullptr);
}

TEST(PopUp, ClosingMidPlayLeavesTheWavesComing) {
    auto run = runGame({"--seconds", "40"},
                       "1.5 press LevelsShowBtnFunc\n"
                       "2 press unlockAllLevelsBtn\n"
                       "2.5 press LevelsHideBtnFunc\n"
                       "3 press PlayBtnFunc\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const double closed = timeOf(activeEvent(run, "popUpMsgParent", false));
    EXPECT_NEAR(closed, 7.0, 0.02);
    EXPECT_GE(alienSpawnsBetween(run, closed + 15, 40), 10u);
}

TEST(PopUp, CloseControlAndBackKey) {
    auto run = runGame({"--seconds", "5"},
                       "1.5 press LevelsShowBtnFunc\n2 press unlockAllLevelsBtn\n"
                       "2.5 key Escape\n3 key Escape\n");
    ASSERT_TRUE(run.ok()) << run.err;
    // The pop-up lies on top, so the back key closes it before the level map.
    EXPECT_NEAR(timeOf(activeEvent(run, "popUpMsgParent", false)), 2.5, 1e-3);
    EXPECT_NEAR(timeOf(activeEvent(run, "levelsMenuParent", false)), 3.0, 1e-3);
}

// The life is lost at moments of the long wave numbered 5 and revived at once: the
// power-up of that wave still comes, and the new life's waves are as dense as those of
// the same play never interrupted.
TEST(Revive, KeepsTheCutShortWavesPowerUpAndTheWaveDensity) {
    struct Case {
        double death;
        int seed;
    };
    const Case cases[] = {{30, 1}, {37.3, 2}, {44.5, 3}, {55, 4}};
    for (const Case& c : cases) {
        const std::string label =
            "death " + std::to_string(c.death) + " seed " + std::to_string(c.seed);
        const double lastHit = c.death + 0.3;
        const std::string seed = std::to_string(c.seed);
        const std::string until = std::to_string(lastHit + 15);
        auto run =
            runGame({"--seconds", until, "--net", "up", "--seed", seed},
                    dieAt(c.death) + at(lastHit + 0.05, "dump") +
                        at(lastHit + 0.5, "press reviveBtn") + at(lastHit + 0.6, "ad watch"));
        ASSERT_TRUE(run.ok()) << label << run.err;
        const Json* atDeath = run.first("state");
        ASSERT_NE(atDeath, nullptr);
        ASSERT_EQ((*atDeath)["dragon"]["active"], false) << label;
        const int wave = (*atDeath)["waveCount"];
        ASSERT_TRUE(wave == 2 || wave == 5) << label << ": wave " << wave;

        const Json* back = run.find([&](const Json& e) {
            return e["ev"] == "active" && e["obj"] == "mainPlayerDragon" && e["on"] == true &&
                   timeOf(&e) > lastHit;
        });
        ASSERT_NE(back, nullptr) << label;
        const double revived = timeOf(back);
        ASSERT_LT(revived, lastHit + 3) << label;
        const Json* powerUp = run.find([&](const Json& e) {
            return e["ev"] == "spawn" && e["tag"] == "PowerBullet" && timeOf(&e) > lastHit &&
                   timeOf(&e) < lastHit + 8;
        });
        EXPECT_NE(powerUp, nullptr) << label << ": the cut-short wave's power-up never came";

        auto uninterrupted =
            runGame({"--seconds", until, "--seed", seed}, at(1.5, "press PlayBtnFunc"));
        ASSERT_TRUE(uninterrupted.ok()) << uninterrupted.err;
        // From the revive's own frame on (the trace's times are whole milliseconds).
        const std::size_t after = alienSpawnsBetween(run, revived - 1e-4, revived + 10);
        const std::size_t never = alienSpawnsBetween(uninterrupted, revived - 1e-4, revived + 10);
        EXPECT_GE(after + 2, never) << label << ": " << after << " aliens against " << never;
        EXPECT_GE(after, 14u) << label;
    }
}

TEST(Revive, WithoutConnectionEndsThePlay) {
    auto run = runGame({"--seconds", "9"}, kDie + "4 press reviveBtn\n4.5 press reviveBtn\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(popups(run), (std::vector<std::string>{"Please Check The Internet Connection"}));
    const Json* again = run.first("press", [](const Json& e) { return e["t"] > 4.4; });
    ASSERT_NE(again, nullptr);
    EXPECT_NE((*again)["result"], "pressed");
    // The final fail at once: Fail event, "TRY AGAIN", replay, after-game-over music.
    const Json* fail = run.first("analytics", [](const Json& e) { return e["status"] == "Fail"; });
    EXPECT_NEAR(timeOf(fail), 4.0, 1e-3);
    EXPECT_NEAR(timeOf(activeEvent(run, "replayBtn", true)), 4.0, 1e-3);
    EXPECT_NE(
        run.first("audio", [](const Json& e) { return e["clip"] == "music_after_game_over"; }),
        nullptr);
    EXPECT_EQ(run.count("ad") - 1, 0u);  // only the load at initialisation
    EXPECT_EQ(run.finalState()["canRevive"], false);
}

TEST(Revive, ThroughAWatchedVideo) {
    // The video plays for five seconds, as the player would watch it.
    auto run = runGame({"--seconds", "35", "--net", "up"},
                       kDie + "4 press reviveBtn\n9 ad watch\n25 dump\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const Json* go = run.first("text", [](const Json& e) {
        return e["obj"] == "reviveCountDownTxt" && e["text"] == "G0";
    });
    ASSERT_NE(go, nullptr);
    const Json* back = run.find([](const Json& e) {
        return e["ev"] == "active" && e["obj"] == "mainPlayerDragon" && e["on"] == true &&
               e["t"] > 4;
    });
    EXPECT_NEAR(timeOf(back) - timeOf(go), 1.0, 0.02);
    const Json* music = run.find([&](const Json& e) {
        return e["ev"] == "audio" && e["clip"] == "music_background" && e["t"] > timeOf(go);
    });
    ASSERT_NE(music, nullptr);
    EXPECT_DOUBLE_EQ((*music)["volume"].get<double>(), 0.4);
    const Json& s = *run.find([](const Json& e) { return e["ev"] == "state"; });
    EXPECT_EQ(s["lifeCount"], 4);
    EXPECT_EQ(s["dragon"]["active"], true);
    EXPECT_EQ(s["isGameOver"], false);
    EXPECT_EQ(s["rewardedVideAdsWatchPurpose"], "null");
    EXPECT_GE(alienSpawnsBetween(run, timeOf(back) + 5, 35), 5u);
    EXPECT_NE(run.first("spawn",
                        [&](const Json& e) {
                            return e["template"] == "PlayerBullet" && e["t"] > timeOf(back);
                        }),
              nullptr);
    // Sound off while the video played, on again after: saved 0 then 1.
    std::vector<int> saved;
    for (const Json& e : run.events("store"))
        if (e["key"] == "musicOnOrOff") saved.push_back(e["value"]);
    EXPECT_EQ(saved, (std::vector<int>{0, 1}));
}

TEST(Revive, AQuickReviveStillGetsItsWaves) {
    // The video closes with its reward at once: play resumes while the spawners of the
    // lost life are still in their game-over steps. They must not end the new life's waves.
    auto run = runGame({"--seconds", "40", "--net", "up"},
                       kDie + "3.7 press reviveBtn\n3.8 ad watch\n39 dump\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const Json* back = run.find([](const Json& e) {
        return e["ev"] == "active" && e["obj"] == "mainPlayerDragon" && e["on"] == true &&
               e["t"] > 4;
    });
    ASSERT_NE(back, nullptr);
    EXPECT_LT(timeOf(back), 6.0);
    EXPECT_GE(alienSpawnsBetween(run, timeOf(back) + 10, 39), 10u);
    EXPECT_EQ(run.finalState()["isGameOver"], false);
}

TEST(Revive, SkippedVideoFailsOnce) {
    auto run =
        runGame({"--seconds", "12", "--net", "up"}, kDie + "4 press reviveBtn\n4.5 ad skip\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(popups(run), (std::vector<std::string>{"Ad Failed"}));
    EXPECT_EQ(run.finalState()["dragon"]["active"], false);
    EXPECT_EQ(run.finalState()["rewardedVideAdsWatchPurpose"], "revive");
}

TEST(Coins, ZeroStaysZeroAndTheOfferIsSpent) {
    // The completed level's end screen offers coins; next level banks them.
    auto run = runGame({"--seconds", "9", "--net", "up"},
                       "1.5 press PlayBtnFunc\n2 key W\n5 press coins2xBtn\n5.5 ad watch\n"
                       "6 press coins2xBtn\n8 press nextLevelBtn\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(popups(run), (std::vector<std::string>{"Coins Successfully Added"}));
    std::vector<std::string> shown;
    for (const Json& e : run.events("text"))
        if (e["obj"] == "collectedCoinsTxt" && e["t"] > 5 && e["t"] < 8) shown.push_back(e["text"]);
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "+0"}));
    // The button went dim, so the second tap is ignored.
    const Json* second = run.first("press", [](const Json& e) { return e["t"] > 5.9; });
    ASSERT_NE(second, nullptr);
    EXPECT_NE((*second)["result"], "pressed");
    const Json* banked = run.first("store", [](const Json& e) { return e["key"] == "totalCoins"; });
    ASSERT_NE(banked, nullptr);
    EXPECT_NEAR(timeOf(banked), 8.0, 1e-3);
    EXPECT_EQ((*banked)["value"], 0);
}

TEST(Skip, ThroughAWatchedVideoAdvancesAndTheNextPlayKeepsItsWaves) {
    auto run = runGame({"--seconds", "45", "--net", "up"},
                       kDie + "8.5 press skipLevelBtn\n9 ad watch\n11 press PlayBtnFunc\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(popups(run),
              (std::vector<std::string>{"Level Successfully Skiped", "Level Successfully Skiped"}));
    std::vector<int> highest;
    for (const Json& e : run.events("store"))
        if (e["key"] == "HighestUnlockedLevel") highest.push_back(e["value"]);
    EXPECT_EQ(highest, (std::vector<int>{2}));
    EXPECT_EQ(run.finalState()["currentLevel"], 2);
    const Json* reload = run.find(
        [](const Json& e) { return e["ev"] == "scene" && e["name"] == "Level1" && e["t"] > 5; });
    ASSERT_NE(reload, nullptr);
    const double closed = timeOf(activeEvent(run, "popUpMsgParent", false, timeOf(reload)));
    EXPECT_NEAR(closed - timeOf(reload), 5.0, 0.05);
    EXPECT_GE(alienSpawnsBetween(run, closed + 15, 45), 10u);
}

TEST(NextLevel, PastTheHundredth) {
    auto run = runGame({"--seconds", "7", "--set", "HighestUnlockedLevel=100"},
                       "1.2 press SelectAutoUnlockedSkinBtnFunc\n1.5 press PlayBtnFunc\n2 key "
                       "W\n5 press nextLevelBtn\n6 dump\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const Json& s = *run.find([](const Json& e) { return e["ev"] == "state"; });
    EXPECT_EQ(s["currentLevel"], 101);
    EXPECT_EQ(s["HighestUnlockedLevel"], 101);
    EXPECT_NE(run.first("text",
                        [](const Json& e) {
                            return e["obj"] == "currentLevelTxt" && e["text"] == "Level 101";
                        }),
              nullptr);
}

}  // namespace
}  // namespace zv
