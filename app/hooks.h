#pragma once
// What the game gives the headless runner: the script's `hit` and the bot of --autoplay.

#include <functional>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace zv::app {

struct GameHooks {
    // Creates an alien bullet on the dragon's position; false with the reason when it cannot.
    std::function<bool(std::string* error)> hit;
    // Plays one frame's worth of input as the bot named `model` (app/autoplay.h's botModels());
    // a run keeps the one model its first frame named.
    std::function<void(engine::Engine&, std::string_view model)> autoplay;
};

GameHooks& gameHooks();

}  // namespace zv::app
