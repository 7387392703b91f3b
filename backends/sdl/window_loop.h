#pragma once
// The game in a window, on the desktop or on a page's canvas: SDL2 for the window, input and
// drawing, OpenAL for sound. The window brings its devices to the game (the one door every
// way to run shares) and drives its frames.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/game.h"
#include "backends/common/window_input.h"
#include "backends/sdl/display.h"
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
    // The window's icon (the installed icons' art), when there is one.
    engine::TextureData icon;
    // The page's canvas, which the page drives and which has no display to choose.
    bool canvas = false;
    // Whether the hints name touches before any input came (a phone's page).
    bool startsWithTouch = false;
};

class DesktopDevice;

// The game in a window, or on a page's canvas: SDL and the window opened, the game made on
// the window's devices and booted, then a frame at a time until it is over.
class Window {
  public:
    // Null when no window can open (it has said why on standard error).
    static std::unique_ptr<Window> open(const WindowOptions& options,
                                        std::shared_ptr<const engine::Font> font, Game& game,
                                        std::unique_ptr<DesktopDevice> device);
    ~Window();

    // One frame of `dt` s: events, the game's step, drawing. False once the game is over.
    bool step(double dt);
    // Frames at the window's own pace (vsync, or about 60 a second) until the game is over.
    void run();
    // The phone's back button (the browser's back), pressed in the next frame; `taken` hears
    // once the game has taken it (closed a panel, paused, or asked "Quit?").
    void back(std::function<void()> taken);
    // A key typed outside the window's own events (the page's text field), in the next frame.
    void typed(const std::string& name);
    // What of the screen a notch, rounded corners or a home bar hide, in output pixels, as the
    // page measures it before each frame.
    void safeInsets(Insets insets);
    // Ends the game before the window's devices go. The exit code: 0, or kRefusedStart when a
    // screenshot asked for was not written.
    int close();

  private:
    struct Pieces;
    explicit Window(std::unique_ptr<Pieces> pieces);
    std::unique_ptr<Pieces> pieces_;
};

// Runs the game in a desktop window until the window closes, the game quits or
// `options.seconds` pass. The exit code: 0 after a normal run, kRefusedStart when no window
// can open or a screenshot asked for was not written.
int runWindow(const WindowOptions& options, std::shared_ptr<const engine::Font> font, Game& game);

}  // namespace zv::desktop
