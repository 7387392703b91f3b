#pragma once
// The headless runner: the real game on a virtual clock, driven by a script, its
// events written as JSON lines.

#include <functional>
#include <string>

#include "app/options.h"
#include "engine/engine.h"

namespace zv::app {

// Draws the engine's frame into a PNG file; false with the reason when it cannot. The
// runner knows no renderer: the program gives it the window's, drawing off screen.
using DrawToPng =
    std::function<bool(engine::Engine& engine, const std::string& path, std::string* why)>;

// Returns the process's exit code: 0 after a run, 2 when the script, the trace file
// or a screenshot request is unusable (then nothing has run and nothing is stored).
// `--screenshot` draws with `drawToPng`; without one each shot is traced as failed.
int runHeadless(const RunOptions& options, const DrawToPng& drawToPng = {});

// The script's `press NAME`: presses the button of the scene object called `name`
// and traces {"ev":"press","obj":NAME,"result":"pressed"|"ignored"|"missing"}, with
// "why" ("inactive", "not interactable", or "covered" when a panel or cover lies on the
// button's centre) when it was ignored.
void pressAndTrace(engine::Engine& engine, const std::string& name);

// The script's `tap X Y` (pixels of the 1920x1080 canvas from its top left): a finger goes
// down and up there in this frame, and presses what a finger would. Traced as
// {"ev":"tap","x":X,"y":Y,"obj":BUTTON}, without "obj" when no button is under it, with
// "by" naming who tapped when it was not the script.
void tapAndTrace(engine::Engine& engine, Vec2 at, const char* by = nullptr);

}  // namespace zv::app
