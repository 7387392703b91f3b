#pragma once
// The one door into the game. Whoever runs it (the window's loop, the page, the headless
// runner) brings its own devices, makes the game's engine on them, boots it, steps it a frame
// at a time and ends it; the game brings everything else (its store, settings, analytics,
// trace, art and scenes, and whatever plays it from inside: the bot, a recording).

#include <functional>

#include "backends/common/window_input.h"
#include "engine/backend.h"
#include "engine/engine.h"

namespace zv {

class Game {
  public:
    // What the place the game runs in brings itself.
    struct Devices {
        engine::AudioDevice* audio = nullptr;
        engine::DeviceServices* device = nullptr;
        engine::AdPlugin* ads = nullptr;
    };

    virtual ~Game() = default;

    // The engine on `devices`, not booted yet: the place adds what it has to it (the font, its
    // first input) before boot().
    virtual engine::Engine& make(const Devices& devices) = 0;
    // Boots the first scene.
    virtual void boot() = 0;
    // One frame of `dt` s. `input` gives the place's input at the new frame's time and answers
    // whether whatever plays the game from inside (the bot) may play after it: not while a
    // video covers the screen.
    virtual void frame(double dt, const std::function<bool()>& input) = 0;
    // Ends the engine, before the devices it was made on go.
    virtual void end() = 0;

    // Hears every input of the play when it is recorded (null when it is not).
    virtual PlayRecorder* recorder() { return nullptr; }
    // The saved progress, whose troubles the place tells the player (null: none to tell).
    virtual const engine::StoreBackend* progress() const { return nullptr; }
    // The settings the game reads, and the place's own devices with it (the window's
    // reminders answer), so that a recorded play records their reads too (null: defaults).
    virtual engine::SettingsSource* settings() { return nullptr; }
};

}  // namespace zv
