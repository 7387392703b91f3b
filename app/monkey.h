#pragma once
// The monkey of --monkey: a careless player who, at random moments, taps the buttons that
// are showing (or anywhere), holds and lets go of the screen, gets hit, presses keys, and
// watches, skips or never gets videos while the internet comes and goes. Its choices come
// from its own generator seeded by the run's seed, so a run replays exactly.

#include <cstdint>
#include <vector>

#include "app/commands.h"
#include "engine/engine.h"
#include "engine/rng.h"

namespace zv::app {

class Monkey {
  public:
    explicit Monkey(std::uint64_t seed);
    // What the monkey does in this frame, as script commands run at the frame's time.
    std::vector<Command> frame(engine::Engine& engine, double dt);

  private:
    std::uint32_t next() { return rng_.next(); }
    double uniform() { return rng_.next() / 4294967296.0; }  // in [0, 1)
    engine::Rng rng_;
    double holdLeft_ = -1;  // seconds until a held touch is let go; < 0 when none is held
};

}  // namespace zv::app
