#pragma once
// The headless runner: the real game on a virtual clock, driven by a script, its
// events written as JSON lines.

#include "app/options.h"

namespace zv::app {

// Returns the process's exit code: 0 after a run, 2 when the script, the trace file
// or a screenshot request is unusable (then nothing has run and nothing is stored).
int runHeadless(const RunOptions& options);

}  // namespace zv::app
