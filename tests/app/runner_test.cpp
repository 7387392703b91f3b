// The headless runner: what it does before the first frame, its determinism, and the fakes
// of the headless backend.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/commands.h"
#include "app/options.h"
#include "app/runner.h"
#include "backends/common/settings_source.h"
#include "backends/common/simulated_ads.h"
#include "backends/common/sqlite_store.h"
#include "backends/headless/headless_device.h"
#include "engine/engine.h"
#include "platform/scenes.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "tests/support/files.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::Json;
using test::runGame;

// ---- Runs ----

TEST(Runner, TheSameSeedAndScriptGiveTheSameTraceByteForByte) {
    // The script mixes touches, a dump and a press on a made-up button name, so the comparison
    // covers several kinds of trace line.
    const std::string script = "0.2 touch down\n0.7 touch up\n1 dump\n1.5 press Nope\n";
    auto a = runGame({"--seed", "7", "--seconds", "3"}, script);
    auto b = runGame({"--seed", "7", "--seconds", "3"}, script);
    ASSERT_TRUE(a.ok()) << a.err;
    ASSERT_FALSE(a.trace.empty());
    // The raw text is compared, not the parsed events, so a change in key order or number format
    // between two runs would fail here too.
    EXPECT_EQ(a.rawTrace(), b.rawTrace());
    // Without a third run under another seed, a runner that ignored --seed altogether would pass
    // the comparison above.
    auto c = runGame({"--seed", "8", "--seconds", "3"}, script);
    EXPECT_NE(a.rawTrace(), c.rawTrace()) << "the seed does not reach the game";
}

TEST(Runner, CommandsRunInTheFirstFrameAtOrAfterTheirTime) {
    // At 60 frames a second frame n stands at n/60 s: 0.5 s is frame 30 exactly, while 0.51 s is
    // 30.6 frames in and waits for frame 31. The command for time 0 is written last but runs in
    // frame 1, so the order of times counts here, not the order of lines.
    auto run = runGame({"--fps", "60", "--seconds", "2"}, "0.5 dump\n0.51 dump\n0 dump\n");
    ASSERT_TRUE(run.ok()) << run.err;
    auto states = run.events("state");
    ASSERT_EQ(states.size(), 4u);  // three dumps and the end
    EXPECT_EQ(states[0]["f"], 1);
    EXPECT_EQ(states[1]["f"], 30);
    EXPECT_EQ(states[1]["t"], 0.5);
    EXPECT_EQ(states[2]["f"], 31);
    const Json* end = run.last("end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ((*end)["frames"], 120);
    EXPECT_EQ((*end)["seconds"], 2);
    // Comparing addresses works because last() points into run.trace. It shows that nothing is
    // traced after the end event, and it means such pointers are good only as long as run is.
    EXPECT_EQ(&run.trace.back(), end);
}

// A wait started by a scripted press counts from the press's own frame, as one started by
// a finger in the window does: the pop-up it opens closes exactly 5 s later.
TEST(Runner, ScriptedCommandsActAtTheirFramesOwnTime) {
    // One press starts the level and four hits end the life by 3.5 s, before the earliest revive
    // press below.
    const std::string die = "1.5 press PlayBtnFunc\n2 hit\n2.5 hit\n3 hit\n3.5 hit\n";
    // With 60 frames a second, 4 and 4.5 fall exactly on frames 240 and 270, while 4.01 falls
    // between two frames and acts in frame 241, at about 4.017 s. A wait counted from the written
    // time instead of the frame's would close early there.
    for (const char* at : {"4", "4.01", "4.5", "5.9"}) {
        SCOPED_TRACE(at);
        // The latest press is at 5.9 s and its pop-up closes 5 s later, at about 10.9 s, so the
        // run must last longer than that for the closing to be traced.
        auto run = runGame({"--seconds", "12"}, die + at + " press reviveBtn\n");
        ASSERT_TRUE(run.ok()) << run.err;
        const Json* press =
            run.first("press", [](const Json& e) { return e["obj"] == "reviveBtn"; });
        const Json* open = run.first("active", [](const Json& e) {
            return e["obj"] == "popUpMsgParent" && e["on"] == true;
        });
        const Json* closed = run.first("active", [](const Json& e) {
            return e["obj"] == "popUpMsgParent" && e["on"] == false;
        });
        // A lookup that finds no event gives null, so the three pointers are checked before the
        // lines below follow them.
        ASSERT_TRUE(press && open && closed);
        EXPECT_EQ((*open)["f"], (*press)["f"]);
        EXPECT_NEAR((*closed)["t"].get<double>() - (*open)["t"].get<double>(), 5.0,
                    test::kTimeSlack);
    }
}

// A tap presses what a finger at that spot would: the button on top, or nothing when a
// pop-up covers it; `press` then says the button is covered.
TEST(Runner, TapPressesWhatAFingerThereWould) {
    // The command is kept without its time, so that the same spot can be tapped at 1.5 s in one
    // run and at 7.5 s in another.
    constexpr const char* kOnPlay = "tap 960 580\n";
    auto played = runGame({"--seconds", "2"}, std::string("1.5 ") + kOnPlay);
    ASSERT_TRUE(played.ok()) << played.err;
    const Json* tap = played.first("tap");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ((*tap)["obj"], "PlayBtnFunc");
    EXPECT_EQ(played.finalState()["dragon"]["active"], true);

    // Level 7, reached by winning level 6, opens with the pop-up of the skin it hands out,
    // over the play button.
    auto covered = runGame({"--seconds", "8", "--set", "HighestUnlockedLevel=6"},
                           "1.5 press PlayBtnFunc\n2 key W\n5.5 press nextLevelBtn\n7.5 " +
                               std::string(kOnPlay) + "7.6 press PlayBtnFunc\n");
    ASSERT_TRUE(covered.ok()) << covered.err;
    // The script also presses buttons at 1.5 s and 5.5 s to reach the level. Looking only after 7
    // s skips those and finds the tap and press made while the pop-up is up.
    auto after = [&](const char* ev) {
        return covered.first(ev, [](const Json& e) { return e["t"] > 7; });
    };
    ASSERT_NE(after("tap"), nullptr);
    // A tap that reaches no button is still traced, but without an "obj" key, so the key's absence
    // is the sign that nothing was pressed.
    EXPECT_FALSE(after("tap")->contains("obj"));
    EXPECT_EQ(after("press")->at("why"), "covered");
    // Neither the tap nor the press may have started the level under the pop-up, so the dragon
    // must still be inactive at the end.
    EXPECT_EQ(covered.finalState()["dragon"]["active"], false);

    // No pop-up is needed for a tap to miss: this spot has no button, and the result is the same
    // tap event without "obj".
    auto empty = runGame({"--seconds", "2"}, "1.5 tap 700 1000\n");
    ASSERT_TRUE(empty.ok()) << empty.err;
    EXPECT_FALSE(empty.first("tap")->contains("obj"));
    EXPECT_EQ(empty.finalState()["dragon"]["active"], false);
}

// While a video covers the screen the game under it takes no finger and no key, as in the
// window; the video itself is still watched or closed.
TEST(Runner, InputUnderAVideoIsRefused) {
    const std::string die = "1.5 press PlayBtnFunc\n2 hit\n2.5 hit\n3 hit\n3.5 hit\n";
    // With the network up the revive press at 4 s brings a video, where the earlier test with the
    // same script but no --net gets the message pop-up. The four inputs from 4.2 s to 4.5 s arrive
    // while the video is on screen, and "ad watch" at 5 s ends it.
    auto run = runGame({"--seconds", "7", "--net", "up"},
                       die +
                           "4 press reviveBtn\n4.2 tap 960 600\n4.3 press replayBtn\n4.4 touch "
                           "down\n4.5 key W\n5 ad watch\n");
    ASSERT_TRUE(run.ok()) << run.err;
    std::vector<std::string> refused;
    for (const Json& e : run.events("refused")) {
        EXPECT_EQ(e["why"], "a video is on screen");
        refused.push_back(e["cmd"]);
    }
    // The refusals come in script order. "ad watch" is missing from the list because it is meant
    // for the video itself and is served.
    EXPECT_EQ(refused, (std::vector<std::string>{"tap", "press", "touch down", "key"}));
    // A refused tap leaves a refused event in place of its tap event, not beside it.
    EXPECT_EQ(run.count("tap"), 0u);
    EXPECT_NE(run.first("ad", [](const Json& e) { return e["name"] == "onAdClosed"; }), nullptr);
}

TEST(Runner, QuitStopsTheRunAndTheScriptCanComeFromStandardInput) {
    test::RunRequest request;
    request.args = {"--seconds", "10", "--script", "-"};
    // The dump at 2 s lies beyond the quit, so a state event from it would show that the run went
    // on.
    request.stdinText = "1 quit\n2 dump\n";
    auto run = runGame(request);
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ(run.count("state"), 1u);  // only the one at the end
    // The command at 1 s is due in frame 60, and quitting there leaves that frame uncounted: 59
    // frames were completed.
    EXPECT_EQ(run.last("end")->at("frames"), 59);
}

TEST(Runner, SetValuesAreStoredBeforeBootWithoutStoreEvents) {
    // The high score is the lowest value a 32-bit signed integer holds, so both its sign and its
    // full size must survive the way from the command line to the store.
    auto run =
        runGame({"--set", "totalCoins=1250", "--set", "highScore=-2147483648", "--seconds", "0.1"});
    ASSERT_TRUE(run.ok()) << run.err;
    // A value given with --set is the state the game starts from, not something the game wrote, so
    // it leaves no store event in the trace.
    EXPECT_EQ(run.first("store", [](const Json& e) { return e["key"] == "totalCoins"; }), nullptr);
    // The store file is opened again after the run, which shows that the values reached the file
    // and not just the running game.
    SqliteStore store(run.store);
    EXPECT_EQ(store.get("totalCoins"), 1250);
    EXPECT_EQ(store.get("highScore"), -2147483648);
}

TEST(Runner, CommandsTheGameCannotServeAreRefusedAndTheRunGoesOn) {
    // None of these commands can be served, but they fail in different ways: a press on an unknown
    // name is traced as a press with the result "missing", the two ad commands are refused, and
    // the key gives a back event with the result "none".
    auto run = runGame({"--seconds", "1"},
                       "0.1 press NoSuchButton\n0.2 ad watch\n0.3 ad skip\n0.4 key Escape\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const Json* press = run.first("press");
    ASSERT_NE(press, nullptr);
    EXPECT_EQ((*press)["obj"], "NoSuchButton");
    EXPECT_EQ((*press)["result"], "missing");
    auto refused = run.events("refused");
    // The press is not among the refusals, which is why there are two and not three.
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0]["cmd"], "ad watch");
    EXPECT_EQ(refused[0]["line"], 2);
    EXPECT_EQ(refused[1]["cmd"], "ad skip");
    EXPECT_EQ(run.first("back")->at("result"), "none");
    // One second at the default 60 frames a second: the run reached its full length despite the
    // commands that failed.
    EXPECT_EQ(run.last("end")->at("frames"), 60);
}

TEST(Runner, NoTraceOptionMeansNoTrace) {
    auto dir = test::makeTempDir();
    const fs::path trace = *dir / "trace.jsonl";
    auto run = runGame({"--seconds", "0.2", "--trace", trace.string()}, "0.1 dump\n");
    ASSERT_TRUE(run.ok()) << run.err;
    // With the trace sent to a file, nothing is left for standard output.
    EXPECT_TRUE(run.out.empty());
    std::string text = test::readFile(trace);
    // The end event is the last one written, so finding it in the file shows that the trace was
    // written out to its end.
    EXPECT_NE(text.find("\"ev\":\"end\""), std::string::npos) << text;

    // The folder "missing" was not made, so the trace file cannot be opened. The run must stop
    // with exit code 2 and name the option, and it must do so before the store is created, as the
    // last check shows.
    auto unwritable = runGame({"--trace", (*dir / "missing" / "t.jsonl").string()});
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_NE(unwritable.err.find("--trace"), std::string::npos);
    EXPECT_FALSE(fs::exists(unwritable.store));
}

// ---- press NAME on a scene of our own ----

TEST(Runner, PressTracesPressedIgnoredOrMissing) {
    // An engine with an empty backend has no devices to play or draw on, which is enough to build
    // a scene and press its buttons.
    engine::Engine engine{engine::Backend{}};
    std::vector<std::string> lines;
    engine.trace().listen([&](const std::string& line) { lines.push_back(line); });
    int clicks = 0;
    registerScene("Buttons", 0, [&] {
        float x = -800;
        auto button = [&](const char* name) {
            Obj o = createObject(name);
            // The step is added before use, so the five buttons stand at x = -600, -400, -200, 0
            // and 200 in the order they are made.
            o->addRect().anchoredPosition = {x += 200, 0};
            // The handler runs long after the scene function has returned. It may use clicks,
            // which belongs to the test, but not x, which is gone by then.
            o->addButton().onClick = [&] { clicks++; };
            return o;
        };
        button("PlayBtnFunc");
        button("reviveBtn")->setActive(false);
        button("locked")->button()->interactable = false;
        Obj panel = createObject("panel");
        button("inner")->setParent(panel);
        // The button "inner" stays active itself and is switched off through its parent, yet the
        // press must report it as inactive just like "reviveBtn".
        panel->setActive(false);
        button("underCover");
        // A dim cover over the whole screen, as the pop-ups have, made after the button.
        Obj cover = createObject("cover");
        cover->addRect().sizeDelta = {1920, 1080};
        cover->addImage().raycastTarget = true;
        // Moved right by 1000, the cover spans x from 40 to 1960. It lies over "underCover" at 200
        // and leaves "PlayBtnFunc" at -600 free to be pressed.
        cover->rect()->anchoredPosition = {1000, 0};
    });
    engine.boot("Buttons");
    // Booting traces lines of its own, which are dropped so that the list holds just what the
    // presses add.
    lines.clear();
    for (const char* name : {"PlayBtnFunc", "reviveBtn", "locked", "inner", "underCover", "nobody"})
        app::pressAndTrace(engine, name);
    // Six names are pressed and one handler runs: a press that is ignored must not reach onClick.
    EXPECT_EQ(clicks, 1);
    std::vector<std::string> expected = {
        R"({"t":0.000,"f":0,"ev":"press","obj":"PlayBtnFunc","result":"pressed"})",
        R"({"t":0.000,"f":0,"ev":"press","obj":"reviveBtn","result":"ignored","why":"inactive"})",
        R"({"t":0.000,"f":0,"ev":"press","obj":"locked","result":"ignored","why":"not interactable"})",
        R"({"t":0.000,"f":0,"ev":"press","obj":"inner","result":"ignored","why":"inactive"})",
        R"({"t":0.000,"f":0,"ev":"press","obj":"underCover","result":"ignored","why":"covered"})",
        R"({"t":0.000,"f":0,"ev":"press","obj":"nobody","result":"missing"})",
    };
    // No frame has run since the boot, so the time and frame in the expected lines are both 0.
    EXPECT_EQ(lines, expected);
}

// ---- The fakes ----

TEST(SimulatedAds, AVideoIsReadyOneSecondAfterLoadingAndStaysUntilWatchedOrSkipped) {
    SimulatedAds ads(true);
    engine::Engine engine{engine::Backend{.ads = &ads}};
    ads.attach(engine);
    std::vector<std::string> events;
    engine.trace().listen([&](const std::string& line) {
        auto j = Json::parse(line);
        if (j["ev"] == "ad") events.push_back(j["name"]);
    });
    registerScene("Empty", 0, [] {});
    engine.boot("Empty");

    ads.show();  // nothing is ready: nothing happens
    ads.load("rewarded");
    // 59 frames come to 59/60 s, just short of the second a video takes to load; the one after the
    // check completes it.
    for (int i = 0; i < 59; ++i) engine.frame(1.0 / 60);
    EXPECT_FALSE(ads.isReady());
    engine.frame(1.0 / 60);
    EXPECT_TRUE(ads.isReady());
    ads.show();
    // Showing a video uses it up, so another must be loaded before show() can work again.
    EXPECT_FALSE(ads.isReady());
    EXPECT_TRUE(ads.showing());
    engine.frame(1.0 / 60);
    EXPECT_EQ(events, std::vector<std::string>{"onAdOpened"});
    EXPECT_TRUE(ads.watch());
    // The first call ended the video, so the second finds none to watch and returns false.
    EXPECT_FALSE(ads.watch());
    engine.frame(1.0 / 60);
    // The reward comes before the closing. Code that resumes the game on onAdClosed can rely on
    // knowing already whether the reward was earned.
    EXPECT_EQ(events, (std::vector<std::string>{"onAdOpened", "onRewarded", "onAdClosed"}));

    ads.load("rewarded");
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
    ads.show();
    EXPECT_TRUE(ads.skip());
    engine.frame(1.0 / 60);
    EXPECT_EQ(events.back(), "onAdClosed");
    // The one reward counted is from the video watched earlier, so the skipped one gave none.
    EXPECT_EQ(std::count(events.begin(), events.end(), "onRewarded"), 1);
}

TEST(SimulatedAds, WithAdsNoneNoVideoEverLoads) {
    SimulatedAds ads(false);
    ads.load("rewarded");
    // The ads are ticked directly, without an engine, for 600/60 = 10 s, ten times as long as a
    // video needs when ads are on.
    for (int i = 0; i < 600; ++i) ads.tick(1.0 / 60);
    EXPECT_FALSE(ads.isReady());
    ads.show();
    EXPECT_FALSE(ads.showing());
}

TEST(HeadlessDevice, TheClockRunsOnFromTheStartTimeAcrossDaysMonthsAndYears) {
    struct Case {
        LocalDateTime start;
        double seconds;
        LocalDateTime expected;
    };
    // The cases cross each boundary in turn: 59.99 s still reads as second 59 because fractions
    // are cut off, 45 s after 23:59:30 on 31 January is 00:00:15 on 1 February, and the same hour
    // added on 28 February ends on the 29th in leap year 2024 but on 1 March in 2026.
    const Case cases[] = {
        {{2026, 1, 1, 12, 0, 0}, 0, {2026, 1, 1, 12, 0, 0}},
        {{2026, 1, 1, 12, 0, 0}, 59.99, {2026, 1, 1, 12, 0, 59}},
        {{2026, 1, 1, 8, 59, 0}, 60, {2026, 1, 1, 9, 0, 0}},
        {{2026, 1, 31, 23, 59, 30}, 45, {2026, 2, 1, 0, 0, 15}},
        {{2024, 2, 28, 23, 0, 0}, 3600, {2024, 2, 29, 0, 0, 0}},
        {{2026, 2, 28, 23, 0, 0}, 3600, {2026, 3, 1, 0, 0, 0}},
        {{2026, 12, 31, 23, 59, 59}, 1, {2027, 1, 1, 0, 0, 0}},
        {{2026, 1, 1, 12, 0, 0}, 86400.0 * 365, {2027, 1, 1, 12, 0, 0}},
    };
    for (const Case& c : cases) {
        LocalDateTime t = headless::addSeconds(c.start, c.seconds);
        auto tuple = [](const LocalDateTime& d) {
            return std::tuple(d.year, d.month, d.day, d.hour, d.minute, d.second);
        };
        EXPECT_EQ(tuple(t), tuple(c.expected)) << c.seconds;
    }

    headless::HeadlessDevice device("OpenGL ES 2.0", {2026, 1, 1, 20, 59, 0}, false);
    // 61 s after 20:59:00 is 21:00:01, so the hour turns over.
    device.advance(61);
    EXPECT_EQ(device.now().hour, 21);
    EXPECT_EQ(device.graphicsVersion(), "OpenGL ES 2.0");
    EXPECT_FALSE(device.probe("http://example.com/", 3));
    device.setNetUp(true);
    EXPECT_TRUE(device.probe("http://example.com/", 3));
    device.scheduleNotification(10, "Zarvella", "first", Color{}, 1);
    // Cancelling clears what was scheduled before it and does not affect later ones, so just the
    // second notification is pending.
    device.cancelNotifications();
    device.scheduleNotification(43200, "Zarvella", "second", Color{}, 2);
    ASSERT_EQ(device.pendingNotifications().size(), 1u);
    EXPECT_EQ(device.pendingNotifications()[0].message, "second");
}

// ---- Settings ----

TEST(Settings, CommandLineBeatsTheFileWhichBeatsTheDefault) {
    auto dir = test::makeTempDir();
    const fs::path file = *dir / "settings.ini";
    std::ofstream(file) << "# the installation's settings\n"
                           "probeUrl = http://file.example/\n"
                           "probeTimeout=1.5\n"
                           "this line has no equals sign\n"
                           "font=/fonts/a.ttf\n"
                           "=value without key\n"
                           "volume=loud\n";
    settings::FileSettings settings({{"font", "/fonts/b.ttf"}}, file);
    // The capture starts after the settings object is made, so the complaints expected below have
    // to come from the lookups and not from the constructor.
    testing::internal::CaptureStderr();
    EXPECT_EQ(settings.text("font", "default"), "/fonts/b.ttf");
    // The file has spaces around this equals sign, and they must not end up in the key or the
    // value.
    EXPECT_EQ(settings.text("probeUrl", "http://example.com/"), "http://file.example/");
    EXPECT_EQ(settings.number("probeTimeout", 3), 1.5);
    EXPECT_EQ(settings.text("missing", "fallback"), "fallback");
    EXPECT_EQ(settings.number("volume", 0.5), 0.5);
    // Asked a second time, the bad number gives the fallback again but adds no second complaint,
    // which the count of three lines below relies on.
    EXPECT_EQ(settings.number("volume", 0.5), 0.5);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 4"), std::string::npos) << err;
    EXPECT_NE(err.find("line 6"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;  // two lines, one number
    // A settings file that does not exist simply leaves the defaults in force.
    settings::FileSettings none({}, *dir / "none.ini");
    EXPECT_EQ(none.text("font", "default"), "default");
}

// Scripts read the settings through the engine's backend, and every default without one.
TEST(Settings, ScriptsReadTheBackendsSettings) {
    settings::FileSettings settings({{"probeUrl", "http://cli.example/"}, {"probeTimeout", "2"}},
                                    "/nowhere/settings.ini");
    {
        // The static Settings calls name no engine, so they answer for the one that is alive. The
        // block ends this engine before the bare one is made.
        engine::Engine engine{engine::Backend{.settings = &settings}};
        EXPECT_EQ(Settings::text("probeUrl", "http://example.com/"), "http://cli.example/");
        EXPECT_EQ(Settings::number("probeTimeout", 3), 2);
        EXPECT_EQ(Settings::text("font", "default"), "default");
    }
    engine::Engine bare{engine::Backend{}};
    EXPECT_EQ(Settings::text("probeUrl", "http://example.com/"), "http://example.com/");
    EXPECT_EQ(Settings::number("probeTimeout", 3), 3);
}

}  // namespace
}  // namespace zv
