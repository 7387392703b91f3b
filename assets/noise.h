#pragma once
// Deterministic noise for procedural scenery: the same art on every run and every device.

#include <cstdint>

namespace zv::assets {

// A well-mixed 32-bit hash, for star fields and scattered details.
constexpr std::uint32_t hash(std::uint32_t x, std::uint32_t y = 0, std::uint32_t seed = 0) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}
constexpr float unit(std::uint32_t h) {
    return float(h >> 8) / float(1u << 24);
}

// Smooth value noise in 0..1 on a lattice of cell size 1; `period` (in cells, 0 for none)
// makes it wrap horizontally so a layer can tile.
float valueNoise(float x, float y, std::uint32_t seed, int period = 0);
// Octaves of value noise, each twice as fine and half as strong; still 0..1.
float fractalNoise(float x, float y, int octaves, std::uint32_t seed, int period = 0);

}  // namespace zv::assets
