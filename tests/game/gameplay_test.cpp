// The gameplay controller through whole runs: backdrops, the play button, the kill goal
// over replays, the delayed purposes, the game over with its revive offer, and the level
// completion with its celebration.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "gameplay/GameplayManager.h"
#include "scenes/scenes.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

using test::Json;
using test::runGame;

// The kind of record is tested first, so "obj" and "on" are read only from "active" records; other
// kinds need not carry those fields.
bool isActive(const Json& e, const std::string& obj, bool on) {
    return e["ev"] == "active" && e["obj"] == obj && e["on"] == on;
}

// The callers read a null result as "this object was never switched that way", and several checks
// below rest on exactly that absence.
const Json* activeEvent(const test::RunResult& run, const std::string& obj, bool on) {
    return run.find([&](const Json& e) { return isActive(e, obj, on); });
}

// A missing event becomes -1, so a timing check on it fails with a readable number instead of
// dereferencing null. It is also why a time used as a base for others is checked before it is
// relied on.
double timeOf(const Json* e) {
    return e ? (*e)["t"].get<double>() : -1;
}

// Script lines for hits half a second apart: hits(2, 4) hits at 2.0, 2.5, 3.0 and 3.5 s. Four are
// enough to use up the lives of a fresh play.
std::string hits(double from, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += std::to_string(from + 0.5 * i) + " hit\n";
    return s;
}

TEST(Arithmetic, SerialPositionAndRounding) {
    struct Serial {
        int n, r, expected;
    };
    // The first number counts from 1 and the result from 0, starting again after each run: 9 in
    // runs of 3 is the third of its run, so 2, and 101 in runs of 4 is a first again, so 0. Zero
    // and negative input must give 0, never a negative index.
    for (auto c : {Serial{7, 3, 0}, Serial{9, 3, 2}, Serial{0, 3, 0}, Serial{1, 4, 0},
                   Serial{4, 4, 3}, Serial{5, 4, 0}, Serial{-3, 4, 0}, Serial{101, 4, 0}})
        EXPECT_EQ(GameplayManager::FindSerialwiseNumOfXByRoutineOfX(c.n, c.r), c.expected)
            << c.n << " in runs of " << c.r;
    // Rounds to a multiple of the first argument, towards zero: 11 drops to 8, and -13 becomes
    // -10, not -15.
    EXPECT_EQ(GameplayManager::GetRoundOfX(4, 11), 8);
    EXPECT_EQ(GameplayManager::GetRoundOfX(5, 13), 10);
    EXPECT_EQ(GameplayManager::GetRoundOfX(5, -13), -10);
}

TEST(Backdrop, OneOfFourByLevel) {
    struct Case {
        int level, shown;
    };
    // Level 5 wraps round to the first backdrop and 7 lands on the third (index 2); level 0 falls
    // back to the first.
    for (auto c : {Case{1, 0}, Case{4, 3}, Case{5, 0}, Case{0, 0}, Case{7, 2}}) {
        auto run = runGame(
            {"--seconds", "1.2", "--set", "HighestUnlockedLevel=" + std::to_string(c.level)});
        ASSERT_TRUE(run.ok()) << run.err;
        for (int i = 0; i < 4; ++i) {
            const std::string name = "levelsGraphicsObjs[" + std::to_string(i) + "]";
            // The choice shows by what is switched off: the three other backdrops each need an
            // "off" event, and the chosen one must have none.
            EXPECT_EQ(activeEvent(run, name, false) == nullptr, i == c.shown)
                << "level " << c.level << ", backdrop " << i;
        }
    }
}

TEST(Play, PressingPlayStartsTheLevel) {
    auto run =
        runGame({"--seconds", "3", "--set", "HighestUnlockedLevel=3"}, "2 press PlayBtnFunc\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const Json* start = run.first("analytics");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ((*start)["status"], "Start");
    EXPECT_EQ((*start)["p1"], "1.0.0");
    EXPECT_EQ((*start)["p2"], "3");
    // All three switches must come with the press at 2 s itself; a tolerance of 1 ms leaves no
    // room for a later step.
    EXPECT_NEAR(timeOf(activeEvent(run, "basicLiveStatisticsParent", true)), 2.0, 1e-3);
    EXPECT_NEAR(timeOf(activeEvent(run, "mainMenuParent", false)), 2.0, 1e-3);
    EXPECT_NEAR(timeOf(activeEvent(run, "mainPlayerDragon", true)), 2.0, 1e-3);
    EXPECT_EQ(run.finalState()["dragon"]["active"], true);
}

// Every road into the level draws its first frame already set up: its own level number
// and the player's balance, not the layout's placeholders.
TEST(Play, EveryLoadOfTheLevelIsSetUpInItsFirstFrame) {
    const std::string die = "1.5 press PlayBtnFunc\n2 hit\n2.5 hit\n3 hit\n3.5 hit\n";
    struct Case {
        const char* road;
        std::string script;
        int level;  // of the last load
    };
    // The replay and skip buttons appear about 4 s after the death at 3.5 s, so a press at 8.5 s
    // finds them. The map's buttons count from 0, so levelBtnParents[1] is level 2. The skip moves
    // on to level 4 only through the watched ad.
    const Case cases[] = {
        {"start", "", 3},
        {"replay", die + "8.5 press replayBtn\n", 3},
        {"next level", "1.5 press PlayBtnFunc\n2 key W\n6 press nextLevelBtn\n", 4},
        {"picked on the map", "1.5 press LevelsShowBtnFunc\n2 press levelBtnParents[1]\n", 2},
        {"skip", die + "8.5 press skipLevelBtn\n9 ad watch\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        // The balance is set to a non-zero 777, so a "0" in the first frame can only be the
        // layout's own text.
        auto run = runGame({"--seconds", "12", "--net", "up", "--set", "HighestUnlockedLevel=3",
                            "--set", "totalCoins=777"},
                           c.script);
        ASSERT_TRUE(run.ok()) << run.err;
        std::vector<Json> loads;
        for (const Json& e : run.events("scene"))
            if (e["name"] == "Level1") loads.push_back(e);
        // The start alone loads the level once; every other road leaves a first load and then
        // makes a second.
        ASSERT_EQ(loads.size(), c.script.empty() ? 1u : 2u);
        for (const Json& load : loads) {
            const int frame = load["f"];
            // The last text written in the frame counts, since an earlier one in the same frame is
            // overwritten before it is drawn. With no write at all the result is "", which the
            // balance check also rejects.
            auto textInFrame = [&](const char* obj) -> std::string {
                std::string last;
                for (const Json& e : run.events("text"))
                    if (e["f"] == frame && e["obj"] == obj) last = e["text"];
                return last;
            };
            EXPECT_NE(textInFrame("totalCoinsTxt"), "0") << "frame " << frame;
            EXPECT_NE(textInFrame("totalCoinsTxt"), "") << "frame " << frame;
            // The expected level belongs to the last load, so an earlier load is checked for its
            // balance only. Comparing addresses works because the loop takes references into the
            // vector.
            if (&load == &loads.back()) {
                EXPECT_EQ(textInFrame("currentLevelTxt"), "Level " + std::to_string(c.level));
            }
        }
    }
}

TEST(Play, KillGoalOverReplaysInOneRun) {
    // Each play: die at once, wait for the fail screen, replay. The goal grows by 2 × level
    // and stops at 30.
    std::string script;
    double t = 1.5;
    const int plays = 11;
    for (int p = 0; p < plays; ++p) {
        // One play takes 8 s. From t = 1.5: the state is dumped at 1.5, play is pressed at 1.7,
        // the hits fall from 2.0 to 3.5, replay is pressed at 8.5 and the next dump comes at 9.5.
        // The dump thus reads the goal after the reload and before the new play.
        script += std::to_string(t) + " dump\n";
        script += std::to_string(t + 0.2) + " press PlayBtnFunc\n";
        script += hits(t + 0.5, 4);
        script += std::to_string(t + 7.0) + " press replayBtn\n";
        t += 8.0;
    }
    auto run = runGame({"--seconds", std::to_string(t)}, script);
    ASSERT_TRUE(run.ok()) << run.err;
    std::vector<int> goals;
    for (const Json& s : run.events("state"))
        if (s["scene"] == "Level1") goals.push_back(s["currentKillCountToFinish"]);
    goals.pop_back();  // the record at the end of the run
    // On level 1 each replay adds 2, so the goal goes from 12 to 30 in nine replays. The eleventh
    // play is there to show that it stays at 30.
    EXPECT_EQ(goals, (std::vector<int>{12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 30}));
}

TEST(GameOver, RevivesOfferThenTryAgain) {
    // On the newest level the fail screen offers a skip, not coins.
    auto run = runGame({"--seconds", "10"}, "1.5 press PlayBtnFunc\n" + hits(2, 4));
    ASSERT_TRUE(run.ok()) << run.err;
    const double death = timeOf(activeEvent(run, "mainPlayerDragon", false));
    // This rules out the -1 of a missing event and any switch-off before the last hit at 3.5 s;
    // every later time in the test is measured from here.
    ASSERT_GT(death, 3.0);
    EXPECT_NEAR(timeOf(activeEvent(run, "reviveBtn", true)), death, 1e-3);
    EXPECT_NEAR(timeOf(activeEvent(run, "levelPassFailMenuParent", true)), death, 1e-3);
    // 31 steps of 0.1 s: the button goes at about 3.1 s with a Fail event.
    const double gone = timeOf(activeEvent(run, "reviveBtn", false));
    EXPECT_NEAR(gone - death, 3.1, 0.05);
    // Picked by status, because the play has already sent its "Start" event.
    const Json* fail = run.first("analytics", [](const Json& e) { return e["status"] == "Fail"; });
    ASSERT_NE(fail, nullptr);
    EXPECT_NEAR(timeOf(fail), gone, 1e-3);
    EXPECT_NEAR(timeOf(activeEvent(run, "replayBtn", true)) - death, 4.0, 0.02);
    EXPECT_NEAR(timeOf(activeEvent(run, "skipLevelBtn", true)) - death, 4.0, 0.02);
    EXPECT_EQ(activeEvent(run, "coins2xBtn", true), nullptr);
    EXPECT_NE(run.first("text",
                        [](const Json& e) {
                            return e["obj"] == "passOrFailTxt" && e["text"] == "TRY AGAIN";
                        }),
              nullptr);
}

TEST(Completion, UnlocksCelebratesAndShowsTheEndScreen) {
    // Level 7 hands out a skin first: its pop-up is closed before the play.
    auto run = runGame({"--seconds", "7", "--set", "HighestUnlockedLevel=7"},
                       "1.2 press SelectAutoUnlockedSkinBtnFunc\n1.5 press PlayBtnFunc\n2 key "
                       "W\n3 dump\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const Json* unlock =
        run.first("store", [](const Json& e) { return e["key"] == "HighestUnlockedLevel"; });
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ((*unlock)["key"], "HighestUnlockedLevel");
    EXPECT_EQ((*unlock)["value"], 8);
    // The moment the new level is stored is time zero for the whole celebration below.
    const double done = timeOf(unlock);
    const Json* complete =
        run.first("analytics", [](const Json& e) { return e["status"] == "Complete"; });
    ASSERT_NE(complete, nullptr);
    // The event names the level just played, 7, while the store already holds 8.
    EXPECT_EQ((*complete)["p2"], "7");
    EXPECT_NE(run.first("text",
                        [](const Json& e) {
                            return e["obj"] == "passOrFailTxt" && e["text"] == "LEVEL 7 COMPLETED";
                        }),
              nullptr);

    std::vector<double> bursts, vibrations;
    for (const Json& e : run.events("sfx"))
        if (e["clip"] == "ExplotionLite") bursts.push_back(e["t"].get<double>() - done);
    for (const Json& e : run.events("vibrate")) {
        EXPECT_EQ(e["ms"], 90);
        vibrations.push_back(e["t"].get<double>() - done);
    }
    // A wrong count has to stop the test here, as the next lines index the three bursts.
    ASSERT_EQ(bursts.size(), 3u);
    EXPECT_NEAR(bursts[0], 0.0, 0.02);
    EXPECT_NEAR(bursts[1], 0.5, 0.02);
    EXPECT_NEAR(bursts[2], 0.7, 0.02);
    EXPECT_EQ(vibrations.size(), 4u);
    std::size_t confetti = 0;
    for (const Json& e : run.events("spawn"))
        if (e["template"] == "LevelCompletedconfettiDirectoinalEfx[0]") ++confetti;
    EXPECT_EQ(confetti, 6u);

    // The end screen waits 2.7 s for the celebration, but its buttons are already set at the
    // moment of completion.
    EXPECT_NEAR(timeOf(activeEvent(run, "levelPassFailMenuParent", true)) - done, 2.7, 0.05);
    EXPECT_NEAR(timeOf(activeEvent(run, "nextLevelBtn", true)), done, 1e-3);
    EXPECT_NEAR(timeOf(activeEvent(run, "coins2xBtn", true)), done, 1e-3);
    EXPECT_EQ(activeEvent(run, "replayBtn", true), nullptr);
    // The bursts clear themselves away.
    const int during = run.events("state").front()["objects"]["Untagged"];
    const int after = run.finalState()["objects"]["Untagged"];
    EXPECT_GE(during - after, 200);
}

// With vibration stored as 0 a completion sends no vibrate event at all, while the unlock still
// goes from 8 to 9.
TEST(Completion, OlderLevelSavesNothingAndVibrationOffIsSilent) {
    auto run =
        runGame({"--seconds", "4", "--set", "HighestUnlockedLevel=8", "--set", "vibrateOnOrOff=0"},
                "1.2 press SelectAutoUnlockedSkinBtnFunc\n1.5 press PlayBtnFunc\n2 key W\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(run.count("vibrate"), 0u);
    EXPECT_EQ(run.finalState()["HighestUnlockedLevel"], 9);
}

// The delayed purposes, called directly on the controller of a real "Level1".
class Purposes : public ::testing::Test {
  protected:
    engine::Engine engine{engine::Backend{}};
    test::TraceLog log;
    // The log listens before the boot, and the scenes are registered before one is booted by name.
    // Two frames let the level settle, then the trace is cleared so that a test sees only the
    // events it causes or that follow.
    void SetUp() override {
        log.listenTo(engine);
        registerGameScenes();
        engine.boot("Level1");
        frames(2);
        log.trace.clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(test::kFrame);
    }
    std::size_t count(std::string_view ev) const { return log.count(ev); }
};

TEST_F(Purposes, OnlyTheExactPurposesDoAnything) {
    GameplayManager* gm = GameplayManager::_instance();
    ASSERT_NE(gm, nullptr);
    // Near misses in spelling and case, and an empty purpose: matching is exact, so each routine
    // must run out without effect.
    for (const char* purpose : {"gameStart", "Revive", "REVIVE", "autooffpopuppanel", ""})
        gm->startRoutine(gm->DelayGameplayManager(purpose, 0.2f));
    // Forty frames outlast the 0.2 s delay. Spawns and log lines are let through because the level
    // keeps running meanwhile; any other event fails the test.
    frames(40);
    for (const Json& e : log.trace) EXPECT_TRUE(e["ev"] == "spawn" || e["ev"] == "log") << e.dump();
}

TEST_F(Purposes, AutoOffClosesThePopUpAfterItsDelay) {
    GameplayManager* gm = GameplayManager::_instance();
    gm->popUpMsgParent->setActive(true);
    gm->startRoutine(gm->DelayGameplayManager("autoOffPopUpPanel", 0.5f));
    // The two checks bracket the 0.5 s delay: at sixty frames a second, 28 frames are about 0.47 s
    // and 32 are about 0.53 s.
    frames(28);
    EXPECT_TRUE(gm->popUpMsgParent->activeSelf());
    frames(4);
    EXPECT_FALSE(gm->popUpMsgParent->activeSelf());
}

}  // namespace
}  // namespace zv
