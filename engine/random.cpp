// The one seeded generator (PCG32), so that runs with the same seed repeat exactly.

#include "platform/random.h"

#include "engine/engine.h"
#include "engine/rng.h"

namespace zv::engine {

void Rng::seed(std::uint64_t s) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (s << 1u) | 1u;
    next();
    state_ += 0x853c49e6748fea9bULL + s;
    next();
}

std::uint32_t Rng::next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 instead of an undefined 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int Rng::range(int a, int b) {
    // An empty range returns `a` without advancing the generator.
    if (b <= a) return a;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Scales 32 random bits to the span, so `b` is never returned: for 10 to 20, a draw of
    // 0x80000000 gives 15.
    return static_cast<int>(a + static_cast<std::int64_t>((std::uint64_t(next()) * span) >> 32));
}

float Rng::range(float a, float b) {
    double u = double(next()) / 4294967295.0;  // both ends reachable
    return static_cast<float>(a + (double(b) - a) * u);
}

Vec3 Rng::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
    }
}

}  // namespace zv::engine

namespace zv::Random {
int range(int a, int b) {
    return engine::Engine::current().rng().range(a, b);
}
float range(float a, float b) {
    return engine::Engine::current().rng().range(a, b);
}
Vec3 insideUnitSphere() {
    return engine::Engine::current().rng().insideUnitSphere();
}
}  // namespace zv::Random
