// The pause menu and the mute controls of a play, and the menu music, through the
// headless runner and in a small world.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "audio/MainMenuMusic.h"
#include "engine/engine.h"
#include "platform/audio.h"
#include "platform/scenes.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

using test::Json;
using test::runGame;
using test::RunResult;

// A play starts at 1.5 s, so the HUD with the pause button and the mute pair shows.
constexpr const char* kPlay = "1.5 press PlayBtnFunc\n";

// Gathers the pause values the listener took from the given time on, in trace order. Listener
// events of other kinds carry no "paused" and are skipped; the time bound leaves out what happened
// to the listener earlier in the run.
std::vector<bool> pauses(const RunResult& run, double from) {
    std::vector<bool> out;
    for (const Json& e : run.events("listener"))
        if (e.contains("paused") && e["t"].get<double>() >= from) out.push_back(e["paused"]);
    return out;
}

TEST(PauseMenu, PauseStopsTimeAndResumeRestartsIt) {
    RunResult run = runGame({"--seconds", "3"}, std::string(kPlay) +
                                                    "2 press pauseButton\n2.2 dump\n"
                                                    "2.5 press OnResume\n2.7 dump\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const auto dumps = run.events("state");
    ASSERT_GE(dumps.size(), 2u);
    // The dump at 2.2 s falls inside the pause and the one at 2.7 s after the resume at 2.5 s. The
    // script goes on while the time scale is 0, or the resume press would never come.
    EXPECT_EQ(dumps[0]["timeScale"], 0);
    EXPECT_EQ(dumps[1]["timeScale"], 1);
    EXPECT_EQ(run.lastActive("pauseMenuButtons"), false);
    EXPECT_EQ(run.lastActive("pauseButton"), true);
}

TEST(PauseMenu, TheToggleMutesThenUnmutesAndNamesTheNextPress) {
    RunResult run = runGame({"--seconds", "3"}, std::string(kPlay) +
                                                    "2 press pauseButton\n"
                                                    "2.2 press OnMuteAndUnMute\n2.3 dump\n"
                                                    "2.5 press OnMuteAndUnMute\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(pauses(run, 2), (std::vector<bool>{true, false}));
    std::vector<std::string> labels;
    for (const Json& e : run.events("text"))
        if (e["obj"] == "muteAndUnMuteText") labels.push_back(e["text"]);
    // Two presses give three labels: the first is there before the toggle is used, and each press
    // then puts up what the next one would do, so the muted state reads "sound on".
    EXPECT_EQ(labels, (std::vector<std::string>{"sound off", "sound on", "sound off"}));
}

TEST(PauseMenu, MuteThenToggleStillReadsUnmutedAndMutesAgain) {
    RunResult run = runGame({"--seconds", "3"}, std::string(kPlay) +
                                                    "1.8 press Mute\n"
                                                    "2 press pauseButton\n"
                                                    "2.2 press OnMuteAndUnMute\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(run.lastActive("Mute"), false);
    EXPECT_EQ(run.lastActive("UnMute"), true);
    EXPECT_EQ(run.lastText("muteAndUnMuteText"), "sound on");
    // The toggle does not take account of what Mute did: its first press mutes again instead of
    // unmuting, so from 1.8 s on no event may set the listener to false.
    for (bool p : pauses(run, 1.8)) EXPECT_TRUE(p);
}

TEST(PauseMenu, UnMuteRestoresTheListenerAndSwapsThePairBack) {
    RunResult run =
        runGame({"--seconds", "3"}, std::string(kPlay) + "1.8 press Mute\n2.2 press UnMute\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(pauses(run, 1.8), (std::vector<bool>{true, false}));
    EXPECT_EQ(run.lastActive("Mute"), true);
    EXPECT_EQ(run.lastActive("UnMute"), false);
    EXPECT_EQ(run.lastText("muteAndUnMuteText"), "sound off") << "the toggle is untouched";
}

TEST(PauseMenu, LeavingForTheMenuWhilePausedRestoresTimeFirst) {
    RunResult run = runGame({"--seconds", "3.5"}, std::string(kPlay) +
                                                      "2 press pauseButton\n"
                                                      "2.5 press onMainMenu\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_NE(run.first("scene", [](const Json& e) { return e["name"] == "MainMenu"; }), nullptr);
    // The press at 2.5 s comes while the time scale is 0. A scale carried over into the menu would
    // leave its scaled time standing still, so it must be back at 1 by the end.
    EXPECT_EQ(run.finalState()["timeScale"], 1);
}

TEST(MainMenuMusic, ClearsAListenerPauseAndLoopsTheMenuSound) {
    engine::Engine engine{engine::Backend{}};
    // Filled in by the scene's builder, which captures it by reference, so it is declared out here
    // and read only after the boot.
    Obj holder;
    registerScene("Menu", 0, [&] {
        holder = createObject("MainMenuMusic");
        holder->addAudioSource().volume = 0.7f;
        holder->addScript<MainMenuMusic>().menuSound = 7;
    });
    engine.boot("Menu");
    // Paused after the boot and before the first frame, so that the clearing has to come from what
    // runs in that frame.
    AudioListener::setPaused(true);
    engine.frame(1.0 / 60);
    EXPECT_FALSE(AudioListener::paused());
    AudioSource& source = *holder->audioSource();
    EXPECT_EQ(source.clip, 7u);
    EXPECT_TRUE(source.loop);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.volume, 0.7f) << "the menu keeps the scene's volume";
}

}  // namespace
}  // namespace zv
