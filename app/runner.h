#pragma once
// The headless runner: the real game on a virtual clock, driven by a script, its
// events written as JSON lines.

#include <string>

#include "app/options.h"
#include "engine/engine.h"

namespace zv::app {

// Returns the process's exit code: 0 after a run, 2 when the script, the trace file
// or a screenshot request is unusable (then nothing has run and nothing is stored).
int runHeadless(const RunOptions& options);

// The script's `press NAME`: presses the button of the scene object called `name`
// and traces {"ev":"press","obj":NAME,"result":"pressed"|"ignored"|"missing"}, with
// "why" ("inactive" or "not interactable") when it was ignored.
void pressAndTrace(engine::Engine& engine, const std::string& name);

}  // namespace zv::app
