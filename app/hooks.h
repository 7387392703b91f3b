#pragma once
// What the game gives the headless runner: the script's `hit` and the bot of --autoplay.

#include <functional>
#include <string>

#include "engine/engine.h"

namespace zv::app {

struct GameHooks {
    // Creates an alien bullet on the dragon's position; false with the reason when it cannot.
    std::function<bool(std::string* error)> hit;
    // Plays one frame's worth of input.
    std::function<void(engine::Engine&)> autoplay;
};

GameHooks& gameHooks();

}  // namespace zv::app
