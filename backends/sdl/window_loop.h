#pragma once
// The game in a desktop window: SDL2 for the window, input and drawing, OpenAL for
// sound. The program that opens the window makes the engine on the window's faces and
// boots it (the start-up every way to run shares); the window adds only its own face.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/window_input.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/font.h"
#include "engine/resources.h"

namespace zv::desktop {

struct WindowOptions {
    bool fullscreen = false;
    // Whether a rewarded video ever loads.
    bool adsReady = true;
    // The window closes after this many seconds.
    std::optional<double> seconds;
    struct Shot {
        double atSeconds = 0;
        std::string path;
    };
    // Frames written as PNG files at these times.
    std::vector<Shot> screenshots;
};

// What the window asks of the program that opens it.
struct WindowGame {
    // The engine on the window's faces.
    std::function<engine::Engine&(engine::AudioDevice&, engine::DeviceServices&, engine::AdPlugin&)>
        makeEngine;
    // Boots the engine once the window's face is attached.
    std::function<void()> boot;
    // Ends the engine, before the window's faces go.
    std::function<void()> end;
    // When set, runs just before each frame after the input is read (the demo bot
    // steers through it).
    std::function<void(engine::Engine&)> beforeFrame;
    // The window's icon (the installed icons' art), when there is one.
    engine::TextureData icon;
    // When set, hears every frame and input of the play, to record it.
    PlayRecorder* recorder = nullptr;
    // The saved progress, whose troubles the window tells the player (the engine's store may
    // be a recording's face over it).
    const engine::StoreBackend* progress = nullptr;
};

class DesktopDevice;

// What the running game offers whoever drives its frames.
struct Frames {
    // Runs one frame of `dt` s; false once the game is over.
    std::function<bool(double dt)> step;
    // The phone's back button, pressed in the next frame; the callback hears once the game
    // has taken it (closed a panel, paused, or asked "Quit?": the game never leaves on it).
    std::function<void(std::function<void()> taken)> back;
};

// Where the game runs when not in a desktop window of its own (the browser page): its
// device services and who drives the frames. The defaults are the desktop's: its
// device and a loop that returns when the game ends. A `drive` that never returns
// (the page's animation frames) keeps everything of the run alive.
struct Host {
    std::function<std::unique_ptr<DesktopDevice>()> makeDevice;
    std::function<void(const Frames&)> drive;
    // Whether the hints name touches before any input came (a phone's page).
    bool startsWithTouch = false;
    // What of the screen a notch, rounded corners or a home bar hide, in output pixels
    // (none: nothing is hidden).
    std::function<Insets()> safeInsets;
};

// Tells the player why the game cannot start when its window could not say it (there is no
// font to draw with): the desktop's own message box, which waits for the player's OK. Nothing
// shows without a display.
void tellCannotStart(const std::string& message);
// The exit code of every start that is refused (a wrong command line, no display, no font).
constexpr int kRefusedStart = 2;

// Whether a window can open here: a display is named (SDL's off-screen and dummy drivers
// count only when asked for by name) and answers. Asked before the game makes or writes
// anything, so that a refused start leaves nothing behind; false once it has said why on
// standard error, in the words of every refused window.
bool displayReady(const Host& host = {});
// Says on standard error why the window cannot open; false, for the caller to return.
bool refuseStart(const std::string& why);

// Runs the game until the window closes, the game quits or `options.seconds` pass.
// Returns the process's exit code: 0 after a normal run, kRefusedStart when no window can
// open, 1 when a screenshot asked for was not written.
int runDesktop(const WindowOptions& options, std::shared_ptr<const engine::Font> font,
               const WindowGame& game, const Host& host = {});

}  // namespace zv::desktop
