#pragma once
// The window's options from the command line, for the programs that open it (the desktop
// game, the page) and the window tests; the game they open it on is a StartedGame.

#include "app/options.h"
#include "backends/sdl/window_loop.h"

namespace zv::app {

inline desktop::WindowOptions windowOptions(const RunOptions& options) {
    desktop::WindowOptions window;
    window.fullscreen = options.fullscreen;
    window.adsReady = options.adsReady;
    window.seconds = options.seconds;
    for (const Screenshot& shot : options.screenshots)
        window.screenshots.push_back({shot.atSeconds, shot.path});
    return window;
}

}  // namespace zv::app
