#pragma once
// The gameplay scene "Level1" in this process, on a virtual clock of 60 frames a second,
// with its trace kept as JSON. For checks that need to look at the live objects of a
// play (a bullet's vertical step, a volley's volumes) besides what the trace shows.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "platform/scene.h"
#include "tests/support/trace.h"

namespace zv::test {

// The shared state of the boot is set afresh for each world; the scripts' single-instance
// caches of an earlier world read as empty, since its handles never resolve again.
struct PlayWorld : TraceLog {
    engine::Engine engine{engine::Backend{}};

    // Starts "Level1" at `level` with a fresh run's shared state; `killGoalBefore` is the
    // goal left by an earlier play, which the scene raises. The scene speaks `language`
    // (a catalogue's code).
    explicit PlayWorld(int level = 1, int killGoalBefore = 10, std::uint64_t seed = 1,
                       std::string_view language = "en");

    void frames(int n);
    void seconds(double s);
    // Presses the active button of that name; false when it is not there to press.
    bool press(std::string_view name);
    // Presses play and runs until the dragon's scripts have started.
    void startPlay();

    Obj dragon() const;
    // Creates an instance of `blueprint` on the dragon, so that a real contact follows.
    Obj dropOnDragon(const TemplateRef& blueprint);
    // Live objects made from the template of that name, oldest first.
    std::vector<Obj> instancesOf(std::string_view templateName) const;
};

}  // namespace zv::test
