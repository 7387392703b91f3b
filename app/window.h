#pragma once
// The window on top of the one start-up, for the programs that open it (the desktop game,
// the page) and the window tests: its options from the command line, and the game whose
// engine, boot and end the start-up provides.

#include <functional>
#include <utility>

#include "app/options.h"
#include "app/recording.h"
#include "app/startup.h"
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

// With `recording` the play is recorded: the window's faces are the recording's, which pass
// every call on.
inline desktop::WindowGame windowGame(Startup& startup,
                                      std::function<void(engine::Engine&)> beforeFrame = {},
                                      Recording* recording = nullptr) {
    desktop::WindowGame game;
    game.makeEngine = [&startup, recording](engine::AudioDevice& audio,
                                            engine::DeviceServices& device,
                                            engine::AdPlugin& ads) -> engine::Engine& {
        if (!recording) return startup.makeEngine({&audio, &device, &ads});
        engine::Engine& engine = startup.makeEngine(
            {recording->audio(&audio), recording->device(&device), &ads,
             recording->settings(&startup.settings()), recording->store(&startup.storeBackend())});
        recording->attach(engine);
        return engine;
    };
    // A game that is heard makes its sounds while it runs, not before its first frame.
    game.boot = [&startup, recording] {
        if (recording) recording->boot();
#if defined(__EMSCRIPTEN__)
        // The page has no thread: its first frame comes before the art, made between frames.
        startup.boot(Startup::Art::InSlices);
#else
        startup.boot();
#endif
        startup.makeSoundsAhead();
    };
    game.end = [&startup, recording] {
        if (recording) recording->finish();
        startup.closeEngine();
    };
#if defined(__EMSCRIPTEN__)
    // The page has no thread to make them on: it makes them between its frames.
    game.beforeFrame = [&startup, beforeFrame = std::move(beforeFrame)](engine::Engine& engine) {
        startup.makeAheadFrame();
        if (beforeFrame) beforeFrame(engine);
    };
#else
    game.beforeFrame = std::move(beforeFrame);
#endif
    game.recorder = recording;
    game.progress = &startup.storeBackend();
    return game;
}

}  // namespace zv::app
