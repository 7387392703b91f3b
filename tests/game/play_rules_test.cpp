// The play as a player sees it: a fair start whatever moment PLAY is pressed, the end of a
// play that is won and lost at nearly the same moment, reload buttons pressed twice, stored
// values at the edges, a video cut short by the end of the process, and the skins only the
// campaign hands out.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "combat/PlayField.h"
#include "combat/PlayerController.h"
#include "gameplay/GameplayManager.h"
#include "tests/support/play_world.h"
#include "tests/support/run_game.h"

using namespace zv;
using zv::test::at;
using zv::test::dieAt;
using zv::test::Json;
using zv::test::runGame;

namespace {

double timeOf(const Json& e) {
    return e["t"].get<double>();
}

}  // namespace

// PLAY pressed at random moments of random games: the aliens of the menu's backdrop and their
// shots are gone as the dragon comes in (no point for them), and the dragon keeps all four
// lives for 2 s however long the menu was watched. The first game is one where an alien of
// the menu, close in front of the dragon, fires in PLAY's own frame. ZV_FAIR_START_RUNS=N
// plays N more games and ZV_FAIR_START_SEED=S repeats a draw; a failure names the game's
// moment and seed.
TEST(FairStart, NoLifeIsLostWithinTwoSecondsOfPlay) {
    const char* runsText = std::getenv("ZV_FAIR_START_RUNS");
    const char* seedText = std::getenv("ZV_FAIR_START_SEED");
    const int runs = runsText ? std::atoi(runsText) : 16;
    const unsigned draw =
        seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
    SCOPED_TRACE("ZV_FAIR_START_SEED=" + std::to_string(draw));
    std::mt19937 rng(draw);
    std::uniform_real_distribution<double> moments(1.1, 40);
    std::uniform_int_distribution<int> seeds(1, 1000000);
    int livelyMenus = 0, lost = 0;
    for (int i = -1; i < runs; ++i) {
        const double play = i < 0 ? 36.023 : std::round(moments(rng) * 1000) / 1000;
        const int seed = i < 0 ? 305742 : seeds(rng);
        const std::string label =
            "PLAY at " + std::to_string(play) + " s, --seed " + std::to_string(seed);
        auto run = runGame(
            {"--seed", std::to_string(seed), "--seconds", std::to_string(play + 2)},
            at(play - 0.05, "dump") + at(play, "press PlayBtnFunc") + at(play + 0.1, "dump"));
        ASSERT_TRUE(run.ok()) << label << run.err;
        const auto dumps = run.events("state");
        ASSERT_EQ(dumps.size(), 3u) << label;
        const Json& menu = dumps[0]["objects"];
        if (menu.value("Enemy", 0) + menu.value("EnemyBullet", 0) > 0) ++livelyMenus;
        EXPECT_EQ(dumps[1]["score"], 0) << label << ": the cleared aliens scored";
        EXPECT_EQ(dumps[1]["scene"], "Level1") << label;
        const Json* hurt = run.first("text", [&](const Json& e) {
            return e["obj"] == "lifeCountText" && e["text"] != "x 4" && timeOf(e) >= play;
        });
        if (hurt) ++lost;
        EXPECT_EQ(hurt, nullptr) << label << ": a life went at " << timeOf(*hurt) << " s";
        EXPECT_EQ(dumps[2]["lifeCount"], 4) << label;
        // Every alien shot of those 2 s comes from an alien that entered after PLAY: at 2.6
        // units a second at most, none of them is further left than x 4.3 by then.
        for (const Json& e : run.events("spawn"))
            if (e["tag"] == "EnemyBullet" && timeOf(e) >= play) {
                EXPECT_GE(e["x"].get<double>(), fieldUnits(4.3f) - 1)
                    << label << ": an alien of the menu fired at " << timeOf(e) << " s";
            }
        EXPECT_EQ(dumps[2]["dragon"]["active"], true) << label;
    }
    std::cout << runs + 1 << " games, " << livelyMenus << " with aliens behind the menu at PLAY, "
              << lost << " with a life lost within 2 s of PLAY\n";
    // The menu's backdrop stays lively: nearly every moment finds aliens flying behind it.
    EXPECT_GE(livelyMenus * 4, (runs + 1) * 3);
}

// The last kill lands after the last life went, at several moments of the game over's 4 s
// wait (the developer's W key stands for the goal's kill), and after a quick revive: the
// level is saved as won, and its end screen stays the completion screen.
TEST(EndOfPlay, ALevelWonDuringTheGameOverWaitStaysCompleted) {
    struct Case {
        double death, winAfter;
        bool revive;
        int seed;
    };
    const Case cases[] = {
        {3, 0.4, false, 1},  {3, 1.5, false, 2}, {5.2, 2.9, false, 3},
        {4, 3.85, false, 4}, {3, 2.6, true, 1},  {6.1, 3.4, true, 5},
    };
    for (const Case& c : cases) {
        const double lastHit = c.death + 0.3;
        std::string script = dieAt(c.death);
        if (c.revive)
            script += at(lastHit + 0.4, "press reviveBtn") + at(lastHit + 0.5, "ad watch");
        script += at(lastHit + c.winAfter, "key W");
        auto run = runGame({"--seconds", std::to_string(lastHit + 9), "--net", "up", "--seed",
                            std::to_string(c.seed)},
                           script);
        const std::string label = "death " + std::to_string(c.death) + " win +" +
                                  std::to_string(c.winAfter) + (c.revive ? " revived" : "") +
                                  " seed " + std::to_string(c.seed);
        ASSERT_TRUE(run.ok()) << label << run.err;
        const Json* won = run.first("store", [](const Json& e) {
            return e["key"] == "HighestUnlockedLevel" && e["value"] == 2;
        });
        ASSERT_NE(won, nullptr) << label;
        // The kill came within the game over's wait, so its end was still to come.
        ASSERT_LT(timeOf(*won), lastHit + 4) << label;
        const Json* failedAfter = run.find([&](const Json& e) {
            return e["ev"] == "text" && e["obj"] == "passOrFailTxt" && e["text"] == "TRY AGAIN" &&
                   timeOf(e) >= timeOf(*won);
        });
        EXPECT_EQ(failedAfter, nullptr) << label << ": told to try again at " << *failedAfter;
        EXPECT_EQ(run.lastText("passOrFailTxt"), "LEVEL 1 COMPLETED") << label;
        EXPECT_FALSE(run.lastActive("replayBtn").value_or(false)) << label;
        EXPECT_EQ(run.lastActive("nextLevelBtn"), true) << label;
        EXPECT_EQ(run.lastActive("levelPassFailMenuParent"), true) << label;
    }
}

// Two presses of a reload button in one frame, or one more in the frames before the new
// scene is there: one reload, the coins banked once, the level of the first press.
TEST(Reload, ButtonsActOnceWhileTheSceneReloads) {
    struct Case {
        std::string label, script;
        double seconds;
        int level;
    };
    const std::string lost = dieAt(2) + at(6.5, "press replayBtn");
    const std::string map = at(1.5, "press LevelsShowBtnFunc");
    const Case cases[] = {
        {"replay twice in a frame", lost + at(6.5, "press replayBtn"), 8, 10},
        {"replay in the next frame", lost + at(6.5 + 1.0 / 60, "press replayBtn"), 8, 10},
        {"two levels in a frame",
         map + at(2.5, "press levelBtnParents[2]") + at(2.5, "press levelBtnParents[6]"), 4, 3},
        {"a level, then another a frame later",
         map + at(3, "press levelBtnParents[4]") + at(3 + 1.0 / 60, "press levelBtnParents[1]"),
         4.5, 5},
    };
    for (const Case& c : cases) {
        auto run = runGame({"--seconds", std::to_string(c.seconds), "--set",
                            "HighestUnlockedLevel=10", "--set", "totalCoins=5"},
                           c.script);
        ASSERT_TRUE(run.ok()) << c.label << run.err;
        std::size_t banked = 0;
        for (const Json& e : run.events("store")) banked += e["key"] == "totalCoins";
        EXPECT_LE(banked, 1u) << c.label;
        EXPECT_EQ(run.count("scene"), 3u) << c.label << ": boot, the first load, one reload";
        EXPECT_EQ(run.finalState()["currentLevel"], c.level) << c.label;
        EXPECT_EQ(run.finalState()["totalCoins"], 5) << c.label;
    }
}

// Odd stored levels, from none at all to the 32-bit limits: the scene starts, the play is
// won and the next level loads without undefined behaviour (the sanitizers would stop the
// run), with the backdrop of the level's place in the cycle of four and a kill goal that
// stays in 10..30.
TEST(StoredLevels, AnyStoredLevelPlaysWithoutUndefinedBehaviour) {
    constexpr std::int64_t kMax = 2147483647, kMin = -2147483648LL;
    const std::int64_t levels[] = {0, 1, 100, 101, 1000000, 1 << 30, kMax, -1, -7, kMin};
    for (std::int64_t level : levels) {
        const std::string label = "level " + std::to_string(level);
        auto run =
            runGame({"--seconds", "8", "--set", "HighestUnlockedLevel=" + std::to_string(level)},
                    at(1.5, "press PlayBtnFunc") + at(1.7, "dump") + at(2, "key W") +
                        at(5.5, "press nextLevelBtn"));
        ASSERT_TRUE(run.ok()) << label << ": " << run.err;
        EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << label << run.err;

        const Json* first = run.first("state");
        ASSERT_NE(first, nullptr) << label;
        const std::int64_t goal = (*first)["currentKillCountToFinish"];
        EXPECT_EQ(goal, std::clamp<std::int64_t>(10 + 2 * level, 10, 30)) << label;
        // What the level's own scene showed before the next level replaced it (the
        // backdrops are built shown: one never traced is still shown).
        auto before = [&](double t, const char* ev, const std::string& obj, const char* field) {
            Json value;
            for (const Json& e : run.events(ev))
                if (e["obj"] == obj && timeOf(e) < t) value = e[field];
            return value;
        };
        const int backdrop = level >= 1 ? int((level - 1) % 4) : 0;
        for (int i = 0; i < 4; ++i) {
            const std::string name = "levelsGraphicsObjs[" + std::to_string(i) + "]";
            const Json shown = before(5.5, "active", name, "on");
            EXPECT_EQ(shown.is_null() || shown.get<bool>(), i == backdrop) << label << " " << name;
        }
        const std::int64_t after = level == kMax ? kMax : level + 1;
        const Json* saved =
            run.first("store", [](const Json& e) { return e["key"] == "HighestUnlockedLevel"; });
        ASSERT_NE(saved, nullptr) << label;
        EXPECT_EQ((*saved)["value"], after) << label;
        EXPECT_EQ(before(5.5, "text", "passOrFailTxt", "text"),
                  "LEVEL " + std::to_string(level) + " COMPLETED");
        EXPECT_EQ(run.finalState()["currentLevel"], after) << label;
        EXPECT_EQ(run.lastText("levelProgressBarNextLevelTxt"), std::to_string(after + 1)) << label;
    }
}

namespace {

// Runs the game headless on `store` until the rewarded video is on screen, then ends the
// process with `signal`, as a phone's system or a user's kill would. False when the video
// never opened.
bool killDuringVideo(const std::filesystem::path& dir, const std::filesystem::path& store,
                     const std::vector<std::string>& extra, const std::string& script, int signal) {
    const std::filesystem::path scriptFile = dir / "script.txt", trace = dir / "trace.jsonl";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = {
        ZV_BINARY, "--headless",   "--store",  store.string(),      "--seconds", "100000",
        "--trace", trace.string(), "--script", scriptFile.string(), "--net",     "up"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(),
                                    "XDG_CONFIG_HOME=" + (dir / "config").string()};
    for (const char* keep : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    bool opened = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!opened && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(trace);
        std::stringstream text;
        text << in.rdbuf();
        opened = text.str().find("\"name\":\"onAdOpened\"") != std::string::npos;
    }
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    return opened;
}

}  // namespace

// The process ends while a rewarded video is on screen (closed by a quit, a SIGTERM or a
// SIGKILL; a revive video or a coins video): the next launch finds the player's own sound
// setting, on or off, and not the silence of the video.
TEST(RewardedVideo, TheEndOfTheProcessDuringAVideoKeepsThePlayersSound) {
    const std::string revive = dieAt(2) + at(3, "press reviveBtn");
    const std::string coins =
        at(1.5, "press PlayBtnFunc") + at(2, "key W") + at(5, "press coins2xBtn");
    struct Ending {
        const char* label;
        int signal;  // 0: the game quits by itself, as when its window is closed
    };
    const Ending endings[] = {{"quit", 0}, {"SIGTERM", SIGTERM}, {"SIGKILL", SIGKILL}};
    for (const Ending& ending : endings)
        for (int sound : {1, 0})
            for (const std::string* video : {&revive, &coins}) {
                const std::string label = std::string(ending.label) +
                                          (sound ? " sound on" : " sound off") +
                                          (video == &revive ? " revive" : " coins");
                auto dir = zv::test::makeTempDir();
                const std::filesystem::path store = *dir / "progress.db";
                const std::vector<std::string> setting = {"--set",
                                                          "musicOnOrOff=" + std::to_string(sound)};
                if (ending.signal == 0) {
                    auto run = runGame({"--store", store.string(), "--net", "up", "--seconds", "9",
                                        setting[0], setting[1]},
                                       *video + at(6.5, "quit"));
                    ASSERT_TRUE(run.ok()) << label << run.err;
                    ASSERT_NE(
                        run.first("ad", [](const Json& e) { return e["name"] == "onAdOpened"; }),
                        nullptr)
                        << label;
                } else {
                    ASSERT_TRUE(killDuringVideo(*dir, store, setting, *video, ending.signal))
                        << label;
                }
                auto next =
                    runGame({"--store", store.string(), "--seconds", "1.5", "--script", "-"});
                ASSERT_TRUE(next.ok()) << label << next.err;
                EXPECT_EQ(next.finalState()["musicOnOrOff"], sound) << label;
            }
}

// A level hands out its band's skin only when it is reached in the campaign's own order: the
// newest open level won for the first time (or skipped through a video), then NEXT LEVEL.
// Levels picked on the map (all of them are open after UNLOCK ALL), and older levels picked
// there, won again and followed by NEXT LEVEL, hand out none.
TEST(AutoSkins, OnlyALevelReachedInTheCampaignsOrderHandsOutItsBandsSkin) {
    struct Case {
        std::string label;
        int highest;
        std::string script;
        int level;  // the level on screen at the end
        int skin;   // the skin handed out, or 0 for none
    };
    const std::string map = at(1.5, "press LevelsShowBtnFunc");
    auto pick = [&](int level, double t) {
        return at(t, "press levelBtnParents[" + std::to_string(level - 1) + "]");
    };
    // The map's last rows, where level 97 is.
    const std::string mapEnd = map + at(1.8, "key End");
    // The level on screen (at launch, the newest open one) won, then the next one.
    auto winThenNext = [](double t) {
        return at(t, "press PlayBtnFunc") + at(t + 0.5, "key W") + at(t + 4, "press nextLevelBtn");
    };
    const Case cases[] = {
        {"map 7", 100, map + pick(7, 2.5), 7, 0},
        {"map 14, then 13", 100, map + pick(14, 2) + at(4, "press LevelsShowBtnFunc") + pick(13, 5),
         13, 0},
        // Level 50 stands in the fifth row: a row down brings it into sight.
        {"map 50, later", 100, map + at(3.9, "key Down") + pick(50, 4.2), 50, 0},
        {"map 97 of 98, won, next", 98, mapEnd + pick(97, 2) + winThenNext(3.5), 98, 0},
        {"map 97 of 100, won, next", 100, mapEnd + pick(97, 2) + winThenNext(3.5), 98, 0},
        {"map 6 of 7, won, next", 7, map + pick(6, 2) + winThenNext(3.5), 7, 0},
        {"map 97 of 97, won, next", 97, mapEnd + pick(97, 2) + winThenNext(3.5), 98, 14},
        {"won 6, next", 6, winThenNext(1.5), 7, 1},
        {"won 7, next", 7, winThenNext(1.5), 8, 1},
        {"won 13, next", 13, winThenNext(1.5), 14, 2},
        {"won 97, next", 97, winThenNext(1.5), 98, 14},
        {"won 100, next", 100, winThenNext(1.5), 101, 0},
        {"skipped 13", 13, dieAt(2) + at(6.8, "press skipLevelBtn") + at(7, "ad watch"), 14, 2},
    };
    for (const Case& c : cases) {
        auto run = runGame({"--seconds", "9.5", "--net", "up", "--set",
                            "HighestUnlockedLevel=" + std::to_string(c.highest)},
                           c.script);
        ASSERT_TRUE(run.ok()) << c.label << run.err;
        ASSERT_EQ(run.finalState()["currentLevel"], c.level)
            << c.label << ": the level never loaded";
        std::vector<std::string> handedOut;
        for (const Json& e : run.events("store")) {
            const std::string key = e["key"];
            if (key.rfind("isSkinsUnlocked", 0) == 0 && e["value"] == 1) handedOut.push_back(key);
        }
        if (c.skin == 0)
            EXPECT_TRUE(handedOut.empty()) << c.label << ": " << handedOut.front();
        else
            EXPECT_EQ(handedOut,
                      std::vector<std::string>{"isSkinsUnlocked" + std::to_string(c.skin)})
                << c.label;
    }
}
