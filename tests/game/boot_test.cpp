// Boot: the saved progress read into the shared state, the weak-GPU physics step, the
// one-second loading screen before "Level1", the kill goal across plays, and the splash
// road's scenes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/ui.h"
#include "scenes/boot_scenes.h"
#include "scenes/scenes.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

using test::Json;
using test::runGame;

// The first state dump at or after t; the slack admits one stamped a little early. Callers
// dereference the result at once, so their script needs a dump no earlier than t.
const Json* stateAt(const test::RunResult& run, double t) {
    return run.find(
        [t](const Json& e) { return e["ev"] == "state" && e["t"] >= t - test::kTimeSlack; });
}

TEST(Boot, EmptyStoreShowsLoadingThenLevel1AfterOneSecond) {
    auto run = runGame({"--seconds", "2"}, "0.5 dump\n");
    ASSERT_TRUE(run.ok()) << run.err;

    const Json* loading =
        run.first("text", [](const Json& e) { return e["obj"] == "loadingText"; });
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ((*loading)["text"], "Loading...");

    const Json* level = run.first("scene", [](const Json& e) { return e["name"] == "Level1"; });
    ASSERT_NE(level, nullptr);
    EXPECT_EQ((*level)["index"], 1);
    EXPECT_GE((*level)["t"].get<double>(), 1.0);

    // The dump at 0.5 s falls within the loading second, so the scene is still Boot; the final
    // state below is taken after Level1 has come up.
    const Json& booted = *stateAt(run, 0.5);
    EXPECT_EQ(booted["scene"], "Boot");
    EXPECT_EQ(booted["platformAndroid"], true);
    EXPECT_EQ(booted["platformEditor"], false);
    const Json& s = run.finalState();
    EXPECT_EQ(s["musicOnOrOff"], 1);
    EXPECT_EQ(s["vibrateOnOrOff"], 1);
    EXPECT_EQ(s["HighestUnlockedLevel"], 1);
    EXPECT_EQ(s["currentLevel"], 1);
    EXPECT_EQ(s["totalCoins"], 0);
    EXPECT_EQ(s["canShowLevelSkipPopup"], false);
    // Level 1 gives 10 + 2 * 1 = 12, the same sum that gives level 5 its 20 in the kill goal test.
    EXPECT_EQ(s["currentKillCountToFinish"], 12);
    // Booting reads the store; it writes nothing.
    EXPECT_EQ(run.count("store"), 0u);
}

TEST(Boot, SavedProgressIsRead) {
    auto run = runGame({"--seconds", "1.5", "--set", "HighestUnlockedLevel=7", "--set",
                        "musicOnOrOff=0", "--set", "vibrateOnOrOff=0", "--set", "totalCoins=345"});
    ASSERT_TRUE(run.ok()) << run.err;
    const Json& s = run.finalState();
    // The store is given no current level: the game starts at the highest unlocked one.
    EXPECT_EQ(s["currentLevel"], 7);
    EXPECT_EQ(s["HighestUnlockedLevel"], 7);
    EXPECT_EQ(s["musicOnOrOff"], 0);
    EXPECT_EQ(s["vibrateOnOrOff"], 0);
    EXPECT_EQ(s["totalCoins"], 345);
    EXPECT_NE(run.first("text",
                        [](const Json& e) {
                            return e["obj"] == "currentLevelTxt" && e["text"] == "Level 7";
                        }),
              nullptr);
    EXPECT_NE(
        run.first("text",
                  [](const Json& e) { return e["obj"] == "totalCoinsTxt" && e["text"] == "345"; }),
        nullptr);
}

TEST(Boot, WeakGraphicsGetTheLongerPhysicsStep) {
    struct Case {
        const char* gpu;
        double step;
    };
    // The third name holds "ES 2.0" but its version is 3.0, so finding that text just anywhere
    // would wrongly give it 0.04. The first shows that what follows the version does not matter.
    for (const Case& c : {Case{"OpenGL ES 2.0 Mesa 23.1", 0.04}, Case{"OpenGL ES 3.1", 0.02},
                          Case{"OpenGL ES 3.0 (ES 2.0 compatible)", 0.02}}) {
        auto run = runGame({"--seconds", "0.5", "--gpu", c.gpu});
        ASSERT_TRUE(run.ok()) << run.err;
        EXPECT_DOUBLE_EQ(run.finalState()["fixedDeltaTime"].get<double>(), c.step) << c.gpu;
        EXPECT_EQ(run.finalState()["deviceGraphicApi"], c.gpu);
    }
}

TEST(Boot, KillGoalGrowsFromThePreviousPlayAndStopsAtThirty) {
    // Level 5 on a fresh launch: 10 + 10 = 20; completing it and going on to level 6
    // adds 12 and is capped at 30.
    auto run = runGame({"--seconds", "9", "--set", "HighestUnlockedLevel=5"},
                       "1.5 dump\n"
                       "2 press PlayBtnFunc\n"
                       "2.5 key W\n"
                       "6 press nextLevelBtn\n"
                       "7 dump\n");
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_EQ((*stateAt(run, 1.5))["currentKillCountToFinish"], 20);
    const Json& after = *stateAt(run, 7);
    EXPECT_EQ(after["currentLevel"], 6);
    EXPECT_EQ(after["currentKillCountToFinish"], 30);
    // The boot scene, the one for level 5 and the one loaded for level 6; a further load would
    // show up here.
    EXPECT_EQ(run.count("scene"), 3u);
}

// The splash road is not the main road, but its scenes work: loading screen, logo
// (title hidden for 2 s, shown for 2 s), menu, and the menu's start through the
// loading screen to "Level1".
TEST(Splash, LoadingScreenLogoMenuAndOnToLevel1) {
    engine::Engine engine{engine::Backend{}};
    std::vector<std::pair<std::string, double>> scenes;
    // Listening starts before the boot so that the first scene's event is caught too.
    engine.trace().listen([&](const std::string& line) {
        auto e = Json::parse(line);
        if (e["ev"] == "scene") scenes.emplace_back(e["name"], e["t"].get<double>());
    });
    registerGameScenes();
    engine.boot(kSplashScene);
    const double dt = 1.0 / 60;
    // Adding 0.5 rounds to the nearest frame, so a quotient just short of a whole number loses
    // none: 1.5 s gives 90 frames. The trace clock is moved by hand to the time and number the
    // coming frame will have, so that its events are stamped with these.
    auto runFor = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) {
            engine.trace().setClock(engine.unscaledTime() + dt, engine.frameNumber() + 1);
            engine.frame(dt);
        }
    };

    // At 1.0 s the logo scene is in its first 2 s and the title is hidden; at 2.5 s it is in its
    // second 2 s and the title shows; at 4.5 s the menu has come. The checks keep away from the
    // switches, which leaves room for the short loading screen before the logo.
    runFor(1.0);
    Obj title = findObjectIncludingInactive("brimlowe");
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->text()->enabled);
    EXPECT_FALSE(findObjectIncludingInactive("gameImage")->activeSelf());
    runFor(1.5);
    EXPECT_TRUE(findObjectIncludingInactive("brimlowe")->text()->enabled);
    EXPECT_TRUE(findObjectIncludingInactive("gameImage")->activeSelf());
    runFor(2.0);

    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(scenes[0].first, kSplashScene);
    EXPECT_EQ(scenes[1].first, "LoadingScreen");
    EXPECT_EQ(scenes[2].first, "LogoScene");
    EXPECT_EQ(scenes[3].first, "MainMenu");
    EXPECT_NEAR(scenes[3].second - scenes[2].second, 4.0, 0.1);

    // The menu's help panel and back.
    EXPECT_EQ(engine.press("OnHelpMenu"), engine::Engine::Press::Pressed);
    EXPECT_TRUE(findObject("help"));
    EXPECT_EQ(engine.press("OnBackMenu"), engine::Engine::Press::Pressed);
    EXPECT_TRUE(findObject("Mainmenu"));

    // Start: the surviving loading screen shows while "Level1" loads and hides after. It
    // lies over the menu it hides, whose buttons no longer take presses.
    EXPECT_EQ(engine.press("onGameStart"), engine::Engine::Press::Pressed);
    // No frame runs between the press and these checks, so the loading screen must be up and cover
    // the menu at once.
    Obj loading = findObjectIncludingInactive("rootObject");
    EXPECT_TRUE(loading->activeSelf());
    engine::DrawList list;
    engine.buildDrawList(list);
    bool over = false;
    // Relies on the layout being in drawing order. Once a part of the loading screen has been met,
    // everything after it must belong to it as well; a menu button later in the list would lie on
    // top.
    for (const auto& d : engine.lastUiLayout()) {
        bool inLoading = false;
        // An element belongs to the loading screen if it or one of its ancestors is rootObject, so
        // the walk starts at the element itself.
        for (GameObject* g = d.object.get(); g; g = g->parent().get())
            inLoading = inLoading || g->handle() == loading;
        if (inLoading)
            over = true;
        else
            EXPECT_FALSE(over) << d.name << " is drawn over the loading screen";
    }
    EXPECT_TRUE(over) << "the loading screen is not drawn";
    for (const char* name : {"onGameStart", "OnHelpMenu"})
        EXPECT_EQ(engine.press(name), engine::Engine::Press::Covered) << name;
    runFor(0.5);
    EXPECT_EQ(scenes.back().first, "Level1");
    EXPECT_FALSE(findObjectIncludingInactive("rootObject")->activeSelf());
}

}  // namespace
}  // namespace zv
