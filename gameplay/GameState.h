#pragma once
// Adds the game's shared state to the runner's `state` records.

namespace zv {

void installGameStateWriter();

}  // namespace zv
