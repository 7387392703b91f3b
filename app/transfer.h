#pragma once
// --export-progress and --import-progress: a store's progress as a code, and a code taken
// into a store, without starting the game.

#include "app/options.h"

namespace zv::app {

// Prints the code of the store (--store, else the player's own file). 0 when printed; 1 when
// the store holds no progress a code can carry (a damaged or hand-edited file).
int exportProgress(const RunOptions& options);
// Merges the code of --import-progress into the store and says what it brought. 0 when the
// merged progress is on disk; 1 when the code is refused or the store cannot take it.
int importProgress(const RunOptions& options);

}  // namespace zv::app
