#pragma once
// The window on top of the one start-up, for the programs that open it (the desktop game,
// the page) and the window tests: its options from the command line, and the game whose
// engine, boot and end the start-up provides.

#include <functional>
#include <utility>

#include "app/options.h"
#include "app/startup.h"
#include "backends/desktop/desktop_app.h"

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

inline desktop::WindowGame windowGame(Startup& startup,
                                      std::function<void(engine::Engine&)> beforeFrame = {}) {
    desktop::WindowGame game;
    game.makeEngine = [&startup](engine::AudioDevice& audio, engine::DeviceServices& device,
                                 engine::AdPlugin& ads) -> engine::Engine& {
        return startup.makeEngine({&audio, &device, &ads});
    };
    game.boot = [&startup] { startup.boot(); };
    game.end = [&startup] { startup.closeEngine(); };
    game.beforeFrame = std::move(beforeFrame);
    return game;
}

}  // namespace zv::app
