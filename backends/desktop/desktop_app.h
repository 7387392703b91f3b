#pragma once
// The game in a desktop window: SDL2 for the window, input and drawing, OpenAL for
// sound. The program that opens the window makes the engine on the window's faces and
// boots it (the start-up every way to run shares); the window adds only its own face.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/font.h"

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
};

// Runs the game until the window closes, the game quits or `options.seconds` pass.
// Returns the process's exit code: 0 after a normal run, 1 when no window can be opened.
int runDesktop(const WindowOptions& options, std::shared_ptr<const engine::Font> font,
               const WindowGame& game);

}  // namespace zv::desktop
