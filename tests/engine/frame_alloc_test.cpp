// A steady frame of play allocates nothing: every operator new of the process is counted
// while frames of a five-way play deep into its waves run, after a warm-up; in the engine
// alone, through the shipped runner's own loop, and through the window's.

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/hooks.h"
#include "app/options.h"
#include "app/runner.h"
#include "combat/PlayerBullet.h"
#include "combat/PlayerController.h"
#include "engine/engine.h"
#include "gameplay/GameplayManager.h"
#include "hud/UIHandler.h"
#include "platform/scenes.h"
#include "scenes/play_field.h"
#include "state/StaticChecks.h"
#include "tests/support/counted_new.h"
#include "tests/support/five_way_play.h"
#include "tests/support/run_game.h"
#include "tests/support/window_game.h"

namespace zv {
namespace {

using test::kPlayFrame;

// Frames of play before the window's frames are counted, and how many are.
constexpr int kWarmUp = 600, kCounted = 120;

TEST(FrameAllocations, AFiveWayPlayDeepInItsWavesAllocatesNothingPerFrame) {
    for (bool withBot : {false, true}) {
        SCOPED_TRACE(withBot ? "with the bot" : "without the bot");
        engine::Engine engine{engine::Backend{}};
        app::installGameHooks();
        ASSERT_EQ(test::startEndlessPlay(engine), engine::Engine::Press::Pressed);
        UIHandler& hud = *UIHandler::_instance();
        auto& bot = app::gameHooks().autoplay;
        engine::DrawList list;
        auto step = [&] {
            if (withBot) bot(engine, app::kPerfectBot);
            engine.frame(kPlayFrame);
            engine.buildDrawList(list);
            hud.ResetPlayerLivesFunc();
        };
        test::takeTwoPowerUps(step);
        for (int f = 0; f < 2400; ++f) step();
        EXPECT_EQ(test::allocationsDuring([&] {
                      for (int f = 0; f < 100; ++f) step();
                  }),
                  0);
    }
}

// The same play through the shipped runner's own loop, its trace written to a file: what
// the runner does around each frame (the frame's input, the clock of the fake devices, the
// notices, the screenshots due) allocates nothing either. The bot steers through the
// runner's own hook; around it the play is made endless, as above.
TEST(FrameAllocations, TheRunnersOwnLoopAllocatesNothingPerFrameOfPlay) {
    for (std::uint64_t seed : {3, 11}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        app::installGameHooks();
        const auto bot = app::gameHooks().autoplay;
        const auto dir = test::makeTempDir();
        int frames = 0;
        long counted = -1;
        bool played = false;
        app::gameHooks().autoplay = [&](engine::Engine& engine, std::string_view model) {
            bot(engine, model);
            GameplayManager* gm = GameplayManager::_instance();
            if (!played) {
                // The bot has pressed PLAY: the level is made one without end.
                if (!gm || !gm->mainPlayerDragon || !gm->mainPlayerDragon->activeInHierarchy())
                    return;
                played = true;
                StaticChecks::currentKillCountToFinish = 1 << 30;
            }
            UIHandler::_instance()->ResetPlayerLivesFunc();
            ++frames;
            if (frames == 5 || frames == 10)
                instantiate(gm->PlrBltPower, gm->mainPlayerDragon->position());
            if (frames == 2400) test::startCounting();
            if (frames == 2500) counted = test::stopCounting();
        };
        app::RunOptions options;
        options.headless = true;
        options.autoplay = true;
        options.seed = seed;
        options.seconds = 60;
        options.trace = (*dir / "trace.jsonl").string();
        EXPECT_EQ(app::runHeadless(options), 0);
        app::installGameHooks();
        ASSERT_GE(frames, 2500) << "the play did not last";
        EXPECT_EQ(counted, 0) << "allocations in 100 frames";
    }
}

// A play's crowd of aliens, shots and effects at once, far off the field and gone at the end
// of the frame: the engine's spare objects and recycled memory then hold more than the
// play will need, as they do in a play long under way. The window's clock gives whichever
// frames it gives, so a test of it cannot wait for its play to get there by itself.
void reachThePeak(GameplayManager& gm) {
    const Vec3 away{1e6f, 1e6f, 0};
    const TemplateRef& shot = gm.mainPlayerDragon->getScript<PlayerController>()->bullet;
    std::vector<TemplateRef> kinds = gm.enemySpawn;
    kinds.push_back(shot);
    kinds.push_back(level1AlienBullet());
    if (PlayerBullet* b = instantiate(shot, away)->getScript<PlayerBullet>()) {
        kinds.push_back(b->blast);
        kinds.push_back(b->deathPartical);
    }
    for (const TemplateRef& kind : kinds)
        for (int i = 0; i < 60; ++i) destroy(instantiate(kind, away));
}

// And through the window's own loop under an X server of its own: SDL's events, the frame's
// input, the draw list, the overlays and the drawing allocate nothing per frame either, once
// the play is under way. The window keeps its own pace, so the frames counted are whichever
// the clock gives.
TEST(FrameAllocations, TheWindowsOwnLoopAllocatesNothingPerFrameOfPlay) {
    std::string why;
    ASSERT_TRUE(test::startXServer(&why)) << why;
    int frames = 0;
    long counted = -1;
    test::WindowGame game;
    game.step(
            "the main menu",
            [](engine::Engine&) {
                return SceneManager::activeSceneName() == "Level1" && test::showing("PlayBtnFunc");
            },
            [](engine::Engine& e) {
                e.press("PlayBtnFunc");
                StaticChecks::currentKillCountToFinish = 1 << 30;
            })
        .step(
            "frames of play",
            [&](engine::Engine&) {
                GameplayManager& gm = *GameplayManager::_instance();
                UIHandler::_instance()->ResetPlayerLivesFunc();
                ++frames;
                if (frames == 5 || frames == 10)
                    instantiate(gm.PlrBltPower, gm.mainPlayerDragon->position());
                if (frames == 20) reachThePeak(gm);
                if (frames == kWarmUp) test::startCounting();
                if (frames < kWarmUp + kCounted) return false;
                counted = test::stopCounting();
                return true;
            },
            {}, 240);
    ASSERT_EQ(game.run(), "");
    EXPECT_EQ(counted, 0) << "allocations in " << kCounted << " frames";
}

}  // namespace
}  // namespace zv
