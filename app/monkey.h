#pragma once
// The monkey of --monkey: a careless player who, at random moments, taps the buttons that
// are showing (or anywhere), holds and lets go of the screen, gets hit, presses keys, and
// watches, skips or never gets videos while the internet comes and goes. Its choices come
// from its own generator seeded by the run's seed, so a run replays exactly.

#include <cstdint>
#include <vector>

#include "app/script.h"
#include "engine/engine.h"

namespace zv::app {

class Monkey {
  public:
    explicit Monkey(std::uint64_t seed);
    // What the monkey does in this frame, as script commands run at the frame's time.
    std::vector<ScriptCommand> frame(engine::Engine& engine, double dt);

  private:
    std::uint32_t next();
    double uniform();  // in [0, 1)
    std::uint64_t state_, inc_;
    double holdLeft_ = -1;  // seconds until a held touch is let go; < 0 when none is held
};

}  // namespace zv::app
