/*
 * Hashes the four lattice corners round a point and blends between them, then sums octaves of
 * that; no state is kept, so equal arguments give equal noise.
 */
#include "assets/noise.h"

#include <cmath>

namespace zv::assets {

float valueNoise(float x, float y, std::uint32_t seed, int period) {
    const float fx = std::floor(x), fy = std::floor(y);
    int x0 = int(fx), y0 = int(fy);
    int x1 = x0 + 1;
    if (period > 0) {
        // The second modulo lifts negative columns into range: with period 4, x0 = -1 becomes 3
        // and x1 wraps to 0.
        x0 = ((x0 % period) + period) % period;
        x1 = (x0 + 1) % period;
    }
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto corner = [seed](int cx, int cy) {
        return unit(hash(std::uint32_t(cx), std::uint32_t(cy), seed));
    };
    const float top = corner(x0, y0) + (corner(x1, y0) - corner(x0, y0)) * sx;
    const float bottom = corner(x0, y0 + 1) + (corner(x1, y0 + 1) - corner(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

float fractalNoise(float x, float y, int octaves, std::uint32_t seed, int period) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + i, period) * amplitude;
        weight += amplitude;
        amplitude *= 0.5f;
        // The period doubles along with x, so the finer octaves wrap at the same place as the
        // first.
        x *= 2, y *= 2, period *= 2;
    }
    return sum / weight;
}

}  // namespace zv::assets
