// Escape, the phone's back button, never ends the game by surprise: it closes the panel
// on top, BACK leads out of the help screen, and the end-of-play screens are not paused.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_game.h"

namespace zv {
namespace {

using test::Json;
using test::runGame;
using test::RunResult;

std::vector<std::string> backResults(const RunResult& run) {
    std::vector<std::string> out;
    for (const Json& e : run.events("back")) out.push_back(e["result"]);
    return out;
}

TEST(Escape, OnTheHelpScreenGoesBackToTheStartScreen) {
    RunResult run = runGame({"--seconds", "5"},
                            "1.5 press PlayBtnFunc\n"
                            "2 press pauseButton\n"
                            "2.2 press onMainMenu\n"
                            "4 press OnHelpMenu\n"
                            "4.5 key Escape\n");
    ASSERT_TRUE(run.ok()) << run.err;
    ASSERT_NE(run.first("scene", [](const Json& e) { return e["name"] == "MainMenu"; }), nullptr);
    EXPECT_EQ(backResults(run), std::vector<std::string>{"pressed"});
    EXPECT_EQ(run.lastActive("help"), false);
    EXPECT_EQ(run.lastActive("Mainmenu"), true);
    EXPECT_EQ(run.finalState()["scene"], "MainMenu") << "the game did not leave";
}

// The last life goes at 3.4 s: the revive offer, its countdown and "TRY AGAIN" follow on the
// end-of-play screen, which no Escape covers with the pause menu.
TEST(Escape, NeverPausesOverTheEndOfPlayScreen) {
    for (const char* at : {"3.45", "5", "7.5"}) {
        SCOPED_TRACE(at);
        RunResult run =
            runGame({"--seconds", "8"}, std::string("1.5 press PlayBtnFunc\n"
                                                    "2.5 hit\n2.8 hit\n3.1 hit\n3.4 hit\n") +
                                            at + " key Escape\n");
        ASSERT_TRUE(run.ok()) << run.err;
        EXPECT_EQ(run.lastActive("levelPassFailMenuParent"), true);
        EXPECT_EQ(backResults(run), std::vector<std::string>{"none"});
        EXPECT_EQ(run.lastActive("pauseMenuButtons"), false);
        EXPECT_EQ(run.finalState()["timeScale"], 1);
    }
}

// In a play Escape still pauses, and from the pause menu it resumes.
TEST(Escape, PausesAPlayAndResumesIt) {
    RunResult run = runGame({"--seconds", "3"},
                            "1.5 press PlayBtnFunc\n"
                            "2 key Escape\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(run.lastActive("pauseMenuButtons"), true);
    EXPECT_EQ(run.finalState()["timeScale"], 0);
    RunResult resumed = runGame({"--seconds", "3"},
                                "1.5 press PlayBtnFunc\n"
                                "2 key Escape\n2.5 key Escape\n");
    EXPECT_EQ(backResults(resumed), (std::vector<std::string>{"pressed", "pressed"}));
    EXPECT_EQ(resumed.lastActive("pauseMenuButtons"), false);
    EXPECT_EQ(resumed.finalState()["timeScale"], 1);
}

}  // namespace
}  // namespace zv
