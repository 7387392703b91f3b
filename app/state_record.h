#pragma once
// Adds the game's shared state to the engine's `state` records.

namespace zv::engine {
class Engine;
}

namespace zv::app {

void installGameStateWriter(engine::Engine& engine);

}  // namespace zv::app
