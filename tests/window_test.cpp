// The game in a real window (its own Xvfb): going to the background, the keyboard and a
// controller in the menus, and Escape.

#include <gtest/gtest.h>

#include "platform/scenes.h"
#include "platform/time.h"
#include "tests/support/window_game.h"

namespace zv {
namespace {

using test::showing;
using test::WindowGame;

// A fatal failure in SetUp makes googletest skip the test body, so without an X server each test
// fails with the reason in `why` before it builds a game.
class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(test::startXServer(&why)) << why;
    }
};

// Asks for the button as well as the scene's name, so that a step waiting on this does not act
// before the button it may press is showing.
bool onMainMenu(engine::Engine&) {
    return SceneManager::activeSceneName() == "Level1" && showing("PlayBtnFunc");
}

// The pause button alone is not enough: while the main menu's parent still shows, the play does
// not count as begun.
bool playing(engine::Engine&) {
    return showing("pauseButton") && !showing("mainMenuParent");
}

// Going to the background during a play opens the game's own pause menu, whenever it
// happens; coming back resumes nothing. On the menu it changes nothing.
TEST_F(Window, LosingFocusOrMinimisingDuringAPlayPauses) {
    struct Case {
        Uint8 event;
        double intoPlay;
    };
    for (const Case c :
         {Case{SDL_WINDOWEVENT_FOCUS_LOST, 0.1}, Case{SDL_WINDOWEVENT_FOCUS_LOST, 1.7},
          Case{SDL_WINDOWEVENT_MINIMIZED, 0.6}}) {
        SCOPED_TRACE(std::to_string(c.event) + " after " + std::to_string(c.intoPlay) + " s");
        WindowGame game;
        game.step("the main menu", onMainMenu,
                  [&](engine::Engine&) { test::pushWindowEvent(c.event); })
            .after(0.3,
                   [](engine::Engine& e) {
                       EXPECT_FALSE(showing("pauseMenuButtons"));
                       EXPECT_EQ(Time::timeScale(), 1);
                       e.press("PlayBtnFunc");
                   })
            .step("the play", playing)
            .after(c.intoPlay, [&](engine::Engine&) { test::pushWindowEvent(c.event); })
            .step(
                "the pause menu", [](engine::Engine&) { return showing("pauseMenuButtons"); },
                [](engine::Engine&) {
                    EXPECT_EQ(Time::timeScale(), 0);
                    test::pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
                    test::pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
                },
                2)
            .after(1.0, [](engine::Engine&) {
                EXPECT_TRUE(showing("pauseMenuButtons"));
                EXPECT_EQ(Time::timeScale(), 0);
            });
        EXPECT_EQ(game.run(), "");
    }
}

}  // namespace
}  // namespace zv
