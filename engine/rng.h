#pragma once
// The seeded generator (PCG32) behind the game's random numbers; the runner's monkey
// draws from one of its own, so that the game's numbers stay those of the seed.

#include <cstdint>

#include "platform/math.h"

namespace zv::engine {

class Rng {
  public:
    void seed(std::uint64_t s);
    std::uint32_t next();
    int range(int a, int b);        // b excluded
    float range(float a, float b);  // both ends included
    Vec3 insideUnitSphere();

  private:
    std::uint64_t state_ = 0x853c49e6748fea9bULL, inc_ = 0xda3e39cb94b95bdbULL;
};

}  // namespace zv::engine
