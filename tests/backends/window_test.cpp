// The game in a real window (its own Xvfb): going to the background, the keyboard and a
// controller in the menus, and Escape.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stb_image.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "backends/sdl/renderer_sdl.h"
#include "backends/sdl/screenshot.h"
#include "engine/ui.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/window_game.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::showing;
using test::WindowGame;

// Runs the game in a window, feeds it made-up SDL events and checks what the player would then
// see. A test queues steps on a WindowGame: a step waits for its condition and then acts, after()
// lets a time pass first, and run() plays them in order and returns an empty string on success. A
// condition may act too, as tabTo does with its key taps. Locals that steps fill by reference are
// read after run(), when traced() also gives the prompts and probes the game logged. The last test
// starts the game as a process of its own instead.
class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        // A fatal failure in SetUp makes gtest skip the test's body, so no game is started without
        // a display.
        ASSERT_TRUE(test::startXServer(&why)) << why;
    }
};

bool onMainMenu(engine::Engine&) {
    // The menu belongs to the scene "Level1", so the scene's name alone does not say that the menu
    // is up; the play button has to show as well.
    return SceneManager::activeSceneName() == "Level1" && showing("PlayBtnFunc");
}

bool playing(engine::Engine&) {
    // The pause button counts only once the menu's parent has gone, so the change from menu to
    // play is not taken for the play itself.
    return showing("pauseButton") && !showing("mainMenuParent");
}

// Going to the background during a play opens the game's own pause menu, whenever it
// happens; coming back resumes nothing. On the menu it changes nothing.
TEST_F(Window, LosingFocusOrMinimisingDuringAPlayPauses) {
    struct Case {
        Uint8 event;
        double intoPlay;
    };
    // The same loss of focus comes right at the start of a play and well into it, so that a pause
    // which works only at some moments is caught.
    for (const Case c :
         {Case{SDL_WINDOWEVENT_FOCUS_LOST, 0.1}, Case{SDL_WINDOWEVENT_FOCUS_LOST, 1.7},
          Case{SDL_WINDOWEVENT_MINIMIZED, 0.6}}) {
        SCOPED_TRACE(std::to_string(c.event) + " after " + std::to_string(c.intoPlay) + " s");
        WindowGame game;
        // The event is first sent on the menu. The step 0.3 s later finds no pause menu and a time
        // scale of 1, and only then starts the play in which the same event must pause.
        game.step("the main menu", onMainMenu,
                  [&](engine::Engine&) { test::pushWindowEvent(c.event); })
            .after(0.3,
                   [](engine::Engine& e) {
                       EXPECT_FALSE(showing("pauseMenuButtons"));
                       EXPECT_EQ(Time::timeScale(), 1);
                       EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "a cursor on menus";
                       e.press("PlayBtnFunc");
                   })
            .step("the play", playing,
                  [](engine::Engine&) {
                      EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "none in a play";
                  })
            .after(c.intoPlay, [&](engine::Engine&) { test::pushWindowEvent(c.event); })
            .step(
                "the pause menu", [](engine::Engine&) { return showing("pauseMenuButtons"); },
                [](engine::Engine&) {
                    // A time scale of 0 is the paused game. Both kinds of return are pushed
                    // whichever way the player left, and a second later the pause must still
                    // stand.
                    EXPECT_EQ(Time::timeScale(), 0);
                    test::pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
                    test::pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
                },
                2)
            .after(1.0, [](engine::Engine&) {
                EXPECT_TRUE(showing("pauseMenuButtons"));
                EXPECT_EQ(Time::timeScale(), 0);
                EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "the pause menu needs it";
            });
        EXPECT_EQ(game.run(), "");
    }
}

std::string focusName(engine::Engine& e) {
    // No focus gives an empty name, which the steps below use as their test for whether a ring is
    // there at all.
    Obj f = e.focusedButton();
    return f ? f->name() : "";
}

// Taps Tab (Shift+Tab with `backwards`) until the focus is on `name` (a step's condition).
WindowGame::Check tabTo(std::string name, bool backwards = false) {
    // The name is copied into the check, which is called long after tabTo has returned.
    return [name, backwards](engine::Engine& e) {
        // The focus is looked at before a key is sent, so a button that has it already gets no
        // Tab. Otherwise each failed check sends one Tab and a later check sees where it led.
        if (focusName(e) == name) return true;
        test::tapKey(SDLK_TAB, backwards ? KMOD_LSHIFT : KMOD_NONE);
        return false;
    };
}

// The focused button's ring in a frame drawn by the real renderer: gold a little outside its
// left edge, at half its height.
bool ringShows(engine::Engine& e, const std::string& png) {
    // No focus, a failed rendering and an unreadable picture all count as no ring; the caller's
    // message then names the focused button, if there is one.
    Obj f = e.focusedButton();
    if (!f) return false;
    std::string why;
    if (!desktop::renderToPng(e, png, &why)) return false;
    const Rect r = engine::placeUi(*f).rect;
    int w = 0, h = 0, n = 0;
    // The last argument asks stb_image for three channels whatever the file holds, which is why
    // the offset below steps by 3 bytes a pixel.
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!pixels) return false;
    // The rectangle's y grows upwards and the picture's rows downwards, hence the subtraction:
    // with r.y = 100 and r.h = 60 the row is kCanvasHeight - 130. The picture is read as one pixel
    // to a canvas unit, and the button needs at least 9 units to its left for x to stay inside.
    const int x = int(r.x) - 9, y = int(kCanvasHeight - (r.y + r.h / 2));
    const unsigned char* p = pixels + (std::size_t(y) * w + x) * 3;
    // Ranges, not one exact colour: strong red, green between 191 and 234 and little blue. White
    // fails by its green and blue, a dark background by its red.
    const bool gold = p[0] > 230 && p[1] > 190 && p[1] < 235 && p[2] < 130;
    // The colour is worked out before this, since p points into the freed memory.
    stbi_image_free(pixels);
    return gold;
}

// Keyboard only: a visible focus moves over the buttons of the panel on top, Enter presses,
// Escape goes back; in a play Space and Up fly.
TEST_F(Window, TheKeyboardAloneGetsThroughTheMenusAndFlies) {
    WindowGame game;
    // Holds the names the focus has been on; the first repeated name also tells that Tab has gone
    // round.
    std::set<std::string> seen;
    const std::string png = (game.dir() / "focus.png").string();
    game.step("the main menu", onMainMenu,
              [](engine::Engine& e) {
                  // The menu must start without a focus: the first Down below is what brings it.
                  EXPECT_EQ(focusName(e), "") << "no ring before a focus key";
                  test::tapKey(SDLK_DOWN);
              })
        .step(
            "a focus", [](engine::Engine& e) { return !focusName(e).empty(); },
            [&](engine::Engine& e) { EXPECT_TRUE(ringShows(e, png)) << focusName(e); })
        .step(
            "every button of the menu by Tab",
            [&](engine::Engine& e) {
                // With buttons A, B and C the checks insert A, B and C with a Tab after each, and
                // A's return fails the insert and ends the step. A Tab not yet taken at the next
                // check would end it early too, and the counts below would then miss buttons.
                if (!seen.insert(focusName(e)).second) return true;
                test::tapKey(SDLK_TAB);
                return false;
            },
            [&](engine::Engine&) {
                for (const char* b :
                     {"PlayBtnFunc", "settingOnBtn", "skinBtn", "LevelsShowBtnFunc"})
                    EXPECT_EQ(seen.count(b), 1u) << b;
                // These buttons belong to panels that are not showing, and the focus has to pass
                // them over.
                for (const char* hidden : {"settingOffBtn", "pauseButton", "OnResume", "Mute"})
                    EXPECT_EQ(seen.count(hidden), 0u) << hidden;
            })
        .step("the settings button", tabTo("settingOnBtn"),
              [](engine::Engine&) { test::tapKey(SDLK_RETURN); })
        .step("the settings panel", [](engine::Engine&) { return showing("settingOffBtn"); })
        .after(0.2,
               [&](engine::Engine& e) {
                   // The button that had the focus is now under the panel, so the focus must have
                   // moved to one of the panel's own.
                   EXPECT_NE(focusName(e), "") << "the focus goes on into the panel it opened";
                   EXPECT_NE(focusName(e), "settingOnBtn");
                   // Without this the names seen on the menu would remain, and the check that
                   // nothing under the panel takes the focus would fail on PlayBtnFunc.
                   seen.clear();
               })
        .step(
            "every button of the settings by Tab",
            [&](engine::Engine& e) {
                // The same round as on the menu, now inside the panel: it ends at the first name
                // met twice.
                if (!seen.insert(focusName(e)).second) return true;
                test::tapKey(SDLK_TAB);
                return false;
            },
            [&](engine::Engine&) {
                for (const char* b : {"settingOffBtn", "soundOnBtn", "vibrateOnBtn"})
                    EXPECT_EQ(seen.count(b), 1u) << b;
                for (const char* under : {"PlayBtnFunc", "skinBtn", "GameShare"})
                    EXPECT_EQ(seen.count(under), 0u) << "the menu under the panel: " << under;
                test::tapKey(SDLK_ESCAPE);
            })
        .step("the settings closed", [](engine::Engine&) { return showing("settingOnBtn"); })
        .step("the play button", tabTo("PlayBtnFunc"),
              [](engine::Engine&) { test::tapKey(SDLK_SPACE); })
        .step("the play", playing,
              [](engine::Engine& e) {
                  // With no button to focus, Space and Up are free to fly instead of pressing or
                  // moving.
                  EXPECT_FALSE(e.focusTargetsShowing()) << "the keys fly in a play";
                  // Only the key's press is pushed, so Up stays held until the step that pushes
                  // its release.
                  test::pushKey(SDLK_UP);
              })
        .after(0.3,
               [](engine::Engine& e) {
                   // A held flying key counts as one touch, as a finger on the screen would.
                   EXPECT_EQ(e.input().touchCount(), 1) << "Up flies";
                   // Up is let go in the same step that presses Space, so the next count of 1
                   // stands for Space alone.
                   test::pushKey(SDLK_UP, false);
                   test::pushKey(SDLK_SPACE);
               })
        .after(0.3,
               [](engine::Engine& e) {
                   EXPECT_EQ(e.input().touchCount(), 1) << "Space flies";
                   test::pushKey(SDLK_SPACE, false);
               })
        .after(0.2,
               [](engine::Engine& e) {
                   // With both keys released no touch may remain, or the player would go on
                   // flying.
                   EXPECT_EQ(e.input().touchCount(), 0);
                   test::tapKey(SDLK_ESCAPE);
               })
        .step(
            "the pause menu", [](engine::Engine&) { return showing("pauseMenuButtons"); },
            [](engine::Engine&) { test::tapKey(SDLK_DOWN); })
        .step(
            "the focus on RESUME", [](engine::Engine& e) { return focusName(e) == "OnResume"; },
            [](engine::Engine&) { test::tapKey(SDLK_RETURN); })
        .step("the play again", [](engine::Engine&) {
            // The closed menu is not enough: time must run again too.
            return !showing("pauseMenuButtons") && Time::timeScale() == 1;
        });
    EXPECT_EQ(game.run(), "");
}

// What the menu tells a player to press: the first Space shows the focus on PLAY, the second
// plays (Enter the same).
TEST_F(Window, SpaceTwiceOnTheMenuPlays) {
    // Each key gets a game of its own, since the test ends in a play, where the first tap could no
    // longer show a focus.
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        WindowGame game;
        game.step("the main menu", onMainMenu, [key](engine::Engine&) { test::tapKey(key); })
            .step(
                "a focus", [](engine::Engine& e) { return !focusName(e).empty(); },
                [key](engine::Engine& e) {
                    // The first tap may only show the focus. Had it pressed as well, the play
                    // would have begun and the second tap would fly.
                    EXPECT_EQ(focusName(e), "PlayBtnFunc");
                    test::tapKey(key);
                })
            .step("the play", playing,
                  [](engine::Engine&) { EXPECT_FALSE(showing("settingMenuParent")); });
        EXPECT_EQ(game.run(), "");
    }
}

// A controller plugged in while the game runs: the D-pad shows and moves the focus, A
// presses, B goes back, the right trigger and A fly, Start pauses.
TEST_F(Window, AControllerPluggedInWhileRunningPlaysTheGame) {
    // Keeps what SDL needs to drive and remove the virtual pad: the device index it was attached
    // under and the handle from opening it.
    struct Pad {
        int index = -1;
        SDL_Joystick* stick = nullptr;
        void set(SDL_GameControllerButton b, bool down) {
            // This only stores the button's state; SDL turns it into an event when it next updates
            // the joysticks.
            SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        }
        void tap(SDL_GameControllerButton b) {
            set(b, true);
            // Without an update between the two, the release would overwrite the press before SDL
            // had looked, and the tap would send no event at all. The release itself goes out with
            // the next update.
            SDL_JoystickUpdate();
            set(b, false);
        }
    };
    // The steps hold copies of this pointer, so the pad they share lives as long as they do.
    auto pad = std::make_shared<Pad>();
    WindowGame game;
    // Makes a step's action out of a button, to be tapped when the step runs and not here.
    auto press = [pad](SDL_GameControllerButton b) {
        return [pad, b](engine::Engine&) { pad->tap(b); };
    };
    game.step("the main menu", onMainMenu,
              [pad](engine::Engine&) {
                  // The axis and button counts reach to the ends of SDL's controller enums, so an
                  // enum value such as SDL_CONTROLLER_BUTTON_A can serve directly as the number of
                  // the raw button.
                  SDL_VirtualJoystickDesc desc{};
                  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
                  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
                  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
                  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
                  desc.name = "Test pad";
                  pad->index = SDL_JoystickAttachVirtualEx(&desc);
                  // A negative index means the pad was not attached, and opening it would then
                  // make no sense.
                  ASSERT_GE(pad->index, 0) << SDL_GetError();
                  pad->stick = SDL_JoystickOpen(pad->index);
                  ASSERT_TRUE(pad->stick) << SDL_GetError();
              })
        .after(0.3, press(SDL_CONTROLLER_BUTTON_DPAD_DOWN))
        .step("a focus", [](engine::Engine& e) { return !focusName(e).empty(); })
        .step(
            "the settings button",
            [pad](engine::Engine& e) {
                // One D-pad press for each failed check, with the focus looked at first, so the
                // walk stops on the button and does not step past it.
                if (focusName(e) == "settingOnBtn") return true;
                pad->tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
                return false;
            },
            press(SDL_CONTROLLER_BUTTON_A))
        .step(
            "the settings panel", [](engine::Engine&) { return showing("settingOffBtn"); },
            press(SDL_CONTROLLER_BUTTON_B))
        .step(
            "the settings closed by B", [](engine::Engine&) { return showing("settingOnBtn"); },
            [](engine::Engine& e) { e.press("PlayBtnFunc"); })
        .step("the play", playing,
              [pad](engine::Engine&) {
                  // The axis keeps this value until it is set again, so the trigger stays pulled
                  // over the following 0.3 s.
                  SDL_JoystickSetVirtualAxis(pad->stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
              })
        .after(0.3,
               [pad](engine::Engine& e) {
                   EXPECT_EQ(e.input().touchCount(), 1) << "the right trigger flies";
                   // A virtual pad's trigger rests at the bottom of the raw axis.
                   SDL_JoystickSetVirtualAxis(pad->stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
                   // A goes down in the step that lets the trigger go, so the flying is handed
                   // from one to the other and the next count must again be 1.
                   pad->set(SDL_CONTROLLER_BUTTON_A, true);
               })
        .after(0.3,
               [pad](engine::Engine& e) {
                   EXPECT_EQ(e.input().touchCount(), 1) << "A flies";
                   pad->set(SDL_CONTROLLER_BUTTON_A, false);
               })
        .after(0.2,
               [pad](engine::Engine& e) {
                   // A was released 0.2 s before, so nothing may still be flying when Start is
                   // tapped.
                   EXPECT_EQ(e.input().touchCount(), 0);
                   pad->tap(SDL_CONTROLLER_BUTTON_START);
               })
        .step(
            "the pause menu by Start", [](engine::Engine&) { return showing("pauseMenuButtons"); },
            press(SDL_CONTROLLER_BUTTON_START))
        .step(
            "the play again by a second Start",
            [](engine::Engine&) { return !showing("pauseMenuButtons") && Time::timeScale() == 1; },
            press(SDL_CONTROLLER_BUTTON_START))
        .step(
            "the pause menu by a third",
            [](engine::Engine&) { return showing("pauseMenuButtons"); },
            [pad](engine::Engine&) {
                // The test's own handle is closed before the device is taken away, while the game
                // is still running.
                SDL_JoystickClose(pad->stick);
                SDL_JoystickDetachVirtual(pad->index);
            });
    EXPECT_EQ(game.run(), "");
}

// A virtual controller, attached and opened as a real one plugged in.
struct VirtualPad {
    int index = -1;
    SDL_Joystick* stick = nullptr;
    // True only if the pad was both attached and opened. After a failure stick is null and
    // SDL_GetError says why.
    bool attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        // A failed attach leaves index negative, and the opening is skipped so that SDL's message
        // about the attach is not replaced by another.
        stick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        return stick;
    }
    // Needs a pad that attach() has opened. A button still down stays down: no release is sent
    // before the device goes.
    void unplug() {
        SDL_JoystickClose(stick);
        SDL_JoystickDetachVirtual(index);
        stick = nullptr;
    }
};

// A controller unplugged in the middle of a play pauses it, whenever that is and whether or
// not A was held to fly (what it held is let go); on the menu it changes nothing.
TEST_F(Window, AControllerUnpluggedDuringAPlayPausesIt) {
    struct Case {
        double intoPlay;  // < 0: unplugged on the main menu
        bool holdingA;
    };
    // A play is left early, midway with A held and late; the -1 stays on the menu.
    for (const Case c : {Case{0.1, false}, Case{1.3, true}, Case{2.6, false}, Case{-1, false}}) {
        SCOPED_TRACE(std::to_string(c.intoPlay) + (c.holdingA ? " holding A" : ""));
        auto pad = std::make_shared<VirtualPad>();
        WindowGame game;
        game.step("the main menu", onMainMenu,
                  [pad](engine::Engine&) { ASSERT_TRUE(pad->attach()) << SDL_GetError(); })
            .after(0.3, [c](engine::Engine& e) {
                // The negative case presses nothing here and so waits on the menu to be unplugged.
                if (c.intoPlay >= 0) e.press("PlayBtnFunc");
            });
        if (c.intoPlay >= 0) {
            game.step("the play", playing)
                .after(c.intoPlay,
                       [pad, c](engine::Engine&) {
                           // The button is set and never cleared, so in this case A is still down
                           // when the pad goes.
                           if (c.holdingA)
                               SDL_JoystickSetVirtualButton(pad->stick, SDL_CONTROLLER_BUTTON_A, 1);
                       })
                .after(0.2,
                       [pad, c](engine::Engine& e) {
                           if (c.holdingA) {
                               EXPECT_EQ(e.input().touchCount(), 1) << "A flies";
                           }
                           pad->unplug();
                       })
                .step(
                    "the pause menu", [](engine::Engine&) { return showing("pauseMenuButtons"); },
                    [](engine::Engine& e) {
                        EXPECT_EQ(Time::timeScale(), 0);
                        // No release of A ever came from the pad, so the game has to drop the
                        // touch itself; left in place, it would go on flying after the pause.
                        EXPECT_EQ(e.input().touchCount(), 0) << "the held A was let go";
                    });
        } else {
            game.after(0.2, [pad](engine::Engine&) { pad->unplug(); })
                .after(0.5, [](engine::Engine&) {
                    // Half a second is given for a wrong pause to appear before the menu is found
                    // unchanged.
                    EXPECT_FALSE(showing("pauseMenuButtons"));
                    EXPECT_TRUE(showing("PlayBtnFunc"));
                    EXPECT_EQ(Time::timeScale(), 1);
                });
        }
        EXPECT_EQ(game.run(), "");
    }
}

// With nothing to go back from, Escape asks first: Escape again (or NO) stays, YES quits.
TEST_F(Window, EscapeOnTheMainMenuAsksBeforeQuitting) {
    WindowGame game;
    // The taps answer one another: Escape asks, Escape stays, Escape asks, and Return stays, which
    // shows that NO has the focus when the question opens.
    game.step("the main menu", onMainMenu, [](engine::Engine&) { test::tapKey(SDLK_ESCAPE); })
        .after(0.3, [](engine::Engine&) { test::tapKey(SDLK_ESCAPE); })
        .after(0.3, [](engine::Engine&) { test::tapKey(SDLK_ESCAPE); })
        .after(0.3, [](engine::Engine&) { test::tapKey(SDLK_RETURN); })
        .after(0.3,
               [](engine::Engine& e) {
                   // Two questions have been answered by now, and neither may have ended the game.
                   EXPECT_FALSE(e.quitRequested());
                   EXPECT_TRUE(showing("PlayBtnFunc")) << "the menu is still there";
                   test::tapKey(SDLK_ESCAPE);
               })
        .after(0.3, [](engine::Engine&) {
            // Right moves from NO to YES and Return presses it. The pause menu's test goes by
            // Left, so both directions are covered.
            test::tapKey(SDLK_RIGHT);
            test::tapKey(SDLK_RETURN);
        });
    // The last step ends the steps; the game must end by the answer, before the bound.
    EXPECT_EQ(game.run(), "");
    std::vector<std::string> answers;
    for (const auto& e : game.traced("quit_prompt")) answers.push_back(e["op"]);
    // The whole list is compared in order, so one question too many fails as surely as one
    // missing.
    EXPECT_EQ(answers, (std::vector<std::string>{"ask", "stay", "ask", "stay", "ask", "quit"}));
}

// The pause menu's QUIT asks the same question: NO keeps the paused play, YES quits.
TEST_F(Window, QuitOnThePauseMenuAsksFirst) {
    WindowGame game;
    game.step("the main menu", onMainMenu, [](engine::Engine& e) { e.press("PlayBtnFunc"); })
        .step("the play", playing, [](engine::Engine& e) { e.press("pauseButton"); })
        .step(
            "the pause menu", [](engine::Engine&) { return showing("pauseMenuButtons"); },
            [](engine::Engine& e) { e.press("onGameQuit"); })
        .after(0.3,
               [](engine::Engine& e) {
                   // The press may only have opened the question, which the Escape below answers
                   // with NO.
                   EXPECT_FALSE(e.quitRequested()) << "QUIT left without asking";
                   test::tapKey(SDLK_ESCAPE);
               })
        .after(0.3,
               [](engine::Engine& e) {
                   EXPECT_FALSE(e.quitRequested());
                   EXPECT_TRUE(showing("pauseMenuButtons")) << "NO keeps the paused play";
                   // The play is still stopped behind the closed question, not resumed by the
                   // answer.
                   EXPECT_EQ(Time::timeScale(), 0);
                   e.press("onGameQuit");
               })
        .after(0.3, [](engine::Engine&) {
            // From NO, Left reaches YES, and Return then ends the game.
            test::tapKey(SDLK_LEFT);
            test::tapKey(SDLK_RETURN);
        });
    EXPECT_EQ(game.run(), "");
    std::vector<std::string> answers;
    for (const auto& e : game.traced("quit_prompt")) answers.push_back(e["op"]);
    EXPECT_EQ(answers, (std::vector<std::string>{"ask", "stay", "ask", "quit"}));
}

// Before the first reminder reaches the desktop the window asks, once: YES keeps
// reminders=on in settings.ini and schedules it, NO (or Escape) keeps reminders=off and
// schedules nothing, later loads of the scene ask no more, and the settings panel's switch
// turns them on again. (No message bus here: a reminder is recorded, never handed to a
// timer of the desktop.)
TEST_F(Window, TheFirstReminderIsAskedForOnce) {
    struct Case {
        // The answer is also the word the game logs for it, and is compared with the trace at the
        // end.
        const char* answer;
        std::vector<SDL_Keycode> keys;
    };
    // YES needs a move to the left first. Return alone gives NO, the button that has the focus at
    // the start, and so does Escape.
    for (const Case& c : {Case{"yes", {SDLK_LEFT, SDLK_RETURN}}, Case{"no", {SDLK_RETURN}},
                          Case{"no", {SDLK_ESCAPE}}}) {
        SCOPED_TRACE(std::string(c.answer) + " by " + SDL_GetKeyName(c.keys.back()));
        const bool yes = std::string(c.answer) == "yes";
        WindowGame game;
        const fs::path run = game.dir() / "run";
        fs::create_directories(run);
        // The variable holds for the whole process, so it is set before the game runs and unset
        // right after, or later tests would inherit this run's directory.
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        const fs::path reminder = game.dir() / "data/zarvella/reminder.json";
        const fs::path settings = game.dir() / "config/settings.ini";
        // An empty value is neither on nor off, and it is what makes the game ask.
        game.setting("reminders", "")
            .step("the main menu", onMainMenu)
            .after(0.5,
                   [&](engine::Engine&) {
                       // The question is still open, so nothing may be scheduled yet.
                       EXPECT_FALSE(fs::exists(reminder)) << "scheduled before the answer";
                       for (SDL_Keycode k : c.keys) test::tapKey(k);
                   })
            .after(0.3,
                   [&](engine::Engine& e) {
                       EXPECT_EQ(fs::exists(reminder), yes);
                       // The answer must be in the file at once, not only when the game ends.
                       EXPECT_NE(test::readFile(settings).find(std::string("reminders=") +
                                                               (yes ? "on" : "off")),
                                 std::string::npos)
                           << test::readFile(settings);
                       EXPECT_FALSE(e.quitRequested());
                       // A level chosen on the map loads the scene anew, which gives the game a
                       // second chance to ask.
                       e.press("LevelsShowBtnFunc");
                   })
            .step(
                "the level map", [](engine::Engine&) { return showing("levelsMenuParent"); },
                [](engine::Engine& e) { e.press("levelBtnParents[0]"); })
            .after(1.5)
            .step("the menu again", onMainMenu)
            .after(0.5,
                   [&](engine::Engine& e) {
                       // The second start must leave things as they were: a reminder kept after
                       // YES, none made after NO.
                       EXPECT_EQ(fs::exists(reminder), yes) << "the scene's new start";
                       e.press("settingOnBtn");
                   })
            .step(
                "the settings", [](engine::Engine&) { return showing("settingOffBtn"); },
                [&](engine::Engine& e) {
                    // The button showing tells the switch's state, so remindersOffBtn is there
                    // while reminders are off, and pressing it turns them on.
                    EXPECT_TRUE(showing(yes ? "remindersOnBtn" : "remindersOffBtn"));
                    if (!yes) e.press("remindersOffBtn");
                })
            .after(0.2, [&](engine::Engine&) {
                EXPECT_TRUE(showing("remindersOnBtn"));
                EXPECT_TRUE(fs::exists(reminder)) << "the switch turned them on";
                EXPECT_NE(test::readFile(settings).find("reminders=on"), std::string::npos);
            });
        EXPECT_EQ(game.run(), "");
        unsetenv("XDG_RUNTIME_DIR");
        std::vector<std::string> asked;
        for (const auto& e : game.traced("reminder_prompt")) asked.push_back(e["op"]);
        // One question and one answer: a second prompt at the scene's new start would make the
        // list longer.
        EXPECT_EQ(asked, (std::vector<std::string>{"ask", c.answer}));
        EXPECT_TRUE(game.traced("quit_prompt").empty()) << "the answer's key went to the game";
        // One entry for each start of the scene, after NO as well as after YES; turning the switch
        // on adds none.
        EXPECT_EQ(game.traced("notify").size(), 2u) << "the scene started twice";
    }
}

// A server on the loopback interface that answers its one request after `delay`.
class SlowServer {
  public:
    explicit SlowServer(std::chrono::milliseconds delay) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves port 0, so the system picks a free one and tests running side
        // by side do not collide.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // Listening starts before the thread does, so a client can connect as soon as the
        // constructor returns, even if accept() has not been reached.
        listen(listener_, 4);
        socklen_t len = sizeof addr;
        // Reads back the port the system chose, for url().
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this, delay] {
            const int client = accept(listener_, nullptr, nullptr);
            // With no client the thread waits in accept() until the destructor's shutdown makes it
            // fail, and then simply ends.
            if (client < 0) return;
            char buf[4096];
            (void)read(client, buf, sizeof buf);
            // The delay is slept in slices of 20 ms, 60 of them for 1200 ms, so that a server told
            // to wait a minute still stops soon after stopping_ is set.
            for (auto waited = std::chrono::milliseconds(0); waited < delay && !stopping_;
                 waited += std::chrono::milliseconds(20))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // A complete answer with no body. The client may have given up by now, and
            // MSG_NOSIGNAL keeps the send from killing the process with SIGPIPE.
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
            (void)send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        });
    }
    ~SlowServer() {
        // The order matters: the flag ends a delay under way, the shutdown wakes a thread still in
        // accept(), and the join comes before the members the thread uses are destroyed.
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    int listener_ = -1, port_ = 0;
    // Atomic because the destructor sets it on one thread while the server's thread reads it.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// The button waits for the reachability probe's answer, as the game has it, but the window
// goes on drawing frames meanwhile (with a "checking connection" indicator).
TEST_F(Window, TheWindowKeepsDrawingWhileTheProbeWaits) {
    // A proxy from the environment could take the probe's request in place of the server here.
    for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
    // Declared before the game, so it is still there to answer for as long as the game exists.
    SlowServer server(std::chrono::milliseconds(1200));
    WindowGame game;
    game.setting("probeUrl", server.url())
        .step("the main menu", onMainMenu, [](engine::Engine& e) { e.press("LevelsShowBtnFunc"); })
        .step("the level map", [](engine::Engine&) { return showing("unlockAllLevelsBtn"); })
        .step("the unlock button", tabTo("unlockAllLevelsBtn", true),
              [](engine::Engine&) { test::tapKey(SDLK_RETURN); })
        .step("the answer, shown as the pop-up",
              [](engine::Engine&) { return showing("popUpMsgParent"); });
    EXPECT_EQ(game.run(), "");
    const auto probes = game.traced("probe");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]["reachable"], true);
    // The server holds its answer back for 1.2 s; a wait of at least 1.1 s shows that the probe
    // really waited for it.
    EXPECT_GE(probes[0]["waited_s"].get<double>(), 1.1);
    // A frozen window shows none; a live one some (how many depends on the machine's load: a
    // loaded 2-core machine may draw only a few in the 1.2 s).
    EXPECT_GE(probes[0]["frames"].get<int>(), 2) << probes[0];
}

// While the probe waits, Escape gives the wait up (no answer: the check did not succeed) and
// the game goes on; the window's close button gives it up and ends the game. Either way the
// wait ends long before the server would answer or the probe's own timeout.
TEST_F(Window, EscapeOrTheCloseButtonActWhileTheProbeWaits) {
    for (const bool closes : {false, true}) {
        SCOPED_TRACE(closes ? "the close button" : "Escape");
        for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
        // Neither the server's 60 s nor the probe's 30 s can explain a wait below the 20 s checked
        // at the end, so only the key or the close button can have ended it.
        SlowServer server(std::chrono::seconds(60));
        std::thread pusher;
        WindowGame game;
        game.setting("probeUrl", server.url())
            .setting("probeTimeout", "30")
            .step("the main menu", onMainMenu, [&](engine::Engine& e) {
                // Given while the press below waits on the probe.
                pusher = std::thread([closes] {
                    // Leaves the press time to get into its wait, so that the event does not
                    // arrive before there is anything to give up.
                    std::this_thread::sleep_for(std::chrono::milliseconds(700));
                    if (closes) {
                        SDL_Event quit{};
                        quit.type = SDL_QUIT;
                        SDL_PushEvent(&quit);
                    } else {
                        test::tapKey(SDLK_ESCAPE);
                    }
                });
                // The press does not return while the probe waits, so this thread could not send
                // the event itself.
                e.press("RateThisGameFunc");
            });
        // The close button ends the game, so only after Escape is there a next step to check in.
        if (!closes)
            game.after(0.5, [](engine::Engine& e) {
                EXPECT_FALSE(e.quitRequested());
                EXPECT_TRUE(showing("popUpMsgParent")) << "the check did not succeed";
            });
        EXPECT_EQ(game.run(), "");
        // Joined before the thread object goes out of scope, as destroying one that is still
        // joinable ends the process.
        pusher.join();
        const auto probes = game.traced("probe");
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0]["reachable"], false);
        // An entry without the field reads as false and fails here instead of throwing.
        EXPECT_EQ(probes[0].value("given_up", false), true) << probes[0];
        EXPECT_LT(probes[0]["waited_s"].get<double>(), 20) << probes[0];
        EXPECT_TRUE(game.traced("quit_prompt").empty()) << "Escape went to the wait only";
    }
}

// A window made wider than 16:9 shows more of the field, and the menu's columns move out to
// its sides, where a click finds them.
TEST_F(Window, AWideWindowFillsAndItsEdgesTakeClicks) {
    // Filled in by a step and checked after run().
    int windowW = 0, windowH = 0;
    Vec2 centre;
    WindowGame game;
    game.step("the main menu", onMainMenu,
              [](engine::Engine&) {
                  SDL_Window* window = SDL_GetWindowFromID(1);
                  ASSERT_NE(window, nullptr);
                  // 600 pixels of height take about 1067 of width at 16:9, so some 233 are left
                  // over for the sides.
                  SDL_SetWindowSize(window, 1300, 600);
              })
        .step(
            "the wide screen",
            [](engine::Engine& e) { return e.screenArea().w > kCanvasWidth + 200; },
            [&](engine::Engine& e) {
                SDL_GetWindowSize(SDL_GetWindowFromID(1), &windowW, &windowH);
                // Empty if the button has no centre to give; the assertion then ends the step
                // before it is used.
                const std::optional<Vec2> at = e.centreOf(findObject("settingOnBtn"));
                ASSERT_TRUE(at);
                centre = *at;
                // Where the window shows that canvas point.
                const SDL_Rect view = desktop::letterbox(windowW, windowH);
                // Scales the canvas point to the view and shifts it by the view's corner. If the
                // view is 1067 wide and starts at 116, a centre a tenth of the canvas left of its
                // edge lands at 116 - 106 = 10, outside the view but inside the window. The y is
                // not turned over as in ringShows.
                const int x = view.x + int(centre.x * float(view.w) / kCanvasWidth);
                const int y = view.y + int(centre.y * float(view.h) / kCanvasHeight);
                // A click is a press and a release at the same point, so both events are pushed.
                for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                    SDL_Event click{};
                    click.type = type;
                    click.button.windowID = 1;
                    click.button.button = SDL_BUTTON_LEFT;
                    click.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                    click.button.x = x;
                    click.button.y = y;
                    SDL_PushEvent(&click);
                }
            })
        .step("the settings, opened by the click",
              [](engine::Engine&) { return showing("settingOffBtn"); });
    EXPECT_EQ(game.run(), "");
    // Makes sure the window really took the width asked for, without which the click would prove
    // nothing about a wide one.
    EXPECT_EQ(windowW, 1300);
    // The canvas begins at x = 0, so a negative centre lies to the left of it.
    EXPECT_LT(centre.x, 0) << "the settings button stayed inside the 16:9 view";
}

// Without a sound card ALSA and OpenAL would fill the terminal; the game says it in one line.
TEST_F(Window, WithoutASoundDeviceTheStartSaysSoInOneLine) {
    auto dir = test::makeTempDir();
    // OpenAL is held to ALSA and to a device name that does not exist, so opening the sound fails
    // even on a machine that has a sound card.
    std::ofstream(*dir / "alsoft.conf") << "[alsa]\ndevice = zarvella-no-such-device\n";
    // (The game in this process has set OpenAL's log level; a player's environment has none.)
    auto run =
        test::shell("env -u ALSOFT_LOGLEVEL ALSOFT_DRIVERS=alsa ALSOFT_CONF='" +
                    (*dir / "alsoft.conf").string() + "' XDG_DATA_HOME='" + dir->string() +
                    "/data' XDG_CONFIG_HOME='" + dir->string() + "/config' " + test::gameCommand() +
                    " --option reminders=off --seconds 1 --store '" + dir->string() + "/p.db'");
    // Running silent is no failure: the game plays out its second and ends normally.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The whole error output is compared, so a single extra line from ALSA or OpenAL fails the
    // test.
    EXPECT_EQ(run.err, "zarvella: no audio device: the game runs silent\n");
}

}  // namespace
}  // namespace zv
