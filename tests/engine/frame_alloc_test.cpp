// A steady frame of play allocates nothing: every operator new of the process is counted
// while frames of a five-way play deep into its waves run, after a warm-up.

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/hooks.h"
#include "engine/engine.h"
#include "hud/UIHandler.h"
#include "tests/support/counted_new.h"
#include "tests/support/five_way_play.h"

namespace zv {
namespace {

using test::kPlayFrame;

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

}  // namespace
}  // namespace zv
