// Another device's progress code typed on the window's keyboard: the SDL key events the
// window receives type it, Backspace takes a key back, and the progress is taken.

#include <gtest/gtest.h>

#include "platform/scenes.h"
#include "platform/ui.h"
#include "state/ProgressCode.h"
#include "state/StaticChecks.h"
#include "tests/support/window_game.h"

namespace zv {
namespace {

using test::showing;
using test::WindowGame;

// Encodes a known progress, types its code into the running game key by key and checks that the
// game ends up holding that progress. The fixture only sees to an X server; the test queues its
// steps on a WindowGame and run() plays them in order, so a local that a step refers to must live
// until then.
class TransferWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(test::startXServer(&why)) << why;
    }
};

// Takes digits and capitals only: 'C' gives SDLK_a + 2, SDLK_c, as SDL names letter keys by the
// small letter.
SDL_Keycode keyOf(char c) {
    if (c >= '0' && c <= '9') return SDLK_0 + (c - '0');
    return SDLK_a + (c - 'A');
}

std::string textOf(std::string_view name) {
    // A missing object and one without text both give "", so a step can poll this.
    Obj o = findObjectIncludingInactive(name);
    return o && o->text() ? o->text()->text() : "";
}

TEST_F(TransferWindow, ACodeTypedOnTheKeyboardIsTaken) {
    // The set bits 0, 1, 4 and 7 are the skins 1, 2, 5 and 8 expected below.
    const ProgressCode::Progress desk{40, 12345, 0b1001'0011, 4, {{"musicOnOrOff", 1}}};
    const std::string code = ProgressCode::encode(desk);
    WindowGame game;
    game.step(
        "the main menu",
        [](engine::Engine&) {
            return SceneManager::activeSceneName() == "Level1" && showing("PlayBtnFunc");
        },
        [](engine::Engine& e) {
            e.press("settingOnBtn");
            e.press("MoveProgressBtnFunc");
            e.press("EnterCodeBtnFunc");
        });
    // A key a frame or so, and a mistake taken back halfway.
    std::string plain;
    // The dashes are not typed, yet the shown text must equal the code with them.
    for (char c : code)
        if (c != '-') plain += c;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i == plain.size() / 2) {
            game.after(0.05, [](engine::Engine&) { test::tapKey(SDLK_z); });
            game.after(0.05, [](engine::Engine&) { test::tapKey(SDLK_BACKSPACE); });
        }
        const char c = plain[i];
        // The key is captured by value: the step runs after this loop has ended.
        game.after(0.03, [c](engine::Engine&) { test::tapKey(keyOf(c)); });
    }
    game.step(
            "the code typed", [&](engine::Engine&) { return textOf("typedCodeText") == code; },
            [](engine::Engine& e) { e.press("CheckCodeBtnFunc"); })
        .step(
            "the question", [](engine::Engine&) { return showing("takeCodeBtn"); },
            [](engine::Engine& e) {
                EXPECT_EQ(textOf("bringsText"), "LEVEL 40\n12345 COINS\nSKINS No. 1, 2, 5, 8");
                e.press("takeCodeBtn");
            })
        .step("the menu at level 40", [](engine::Engine&) {
            return StaticChecks::HighestUnlockedLevel == 40 && StaticChecks::totalCoins == 12345 &&
                   showing("PlayBtnFunc");
        });
    EXPECT_EQ(game.run(), "");
}

}  // namespace
}  // namespace zv
