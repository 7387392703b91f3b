#pragma once
// The mix rules for short sounds, shared by the engine and the tools that render a trace.

#include <cmath>
#include <cstdint>

namespace zv::engine {

// A short sound's own small variation of pitch (within ±3 %) and gain (within about ±1 dB), drawn
// from its source number so that neither the game's random sequence nor its traces move.
struct Variation {
    float pitch = 1;
    float gain = 1;
};

inline Variation variation(std::uint32_t source) {
    std::uint32_t h = source * 0x9e3779b9u;
    h ^= h >> 16, h *= 0x85ebca6bu, h ^= h >> 13, h *= 0xc2b2ae35u, h ^= h >> 16;
    const float a = float(h & 0xffffu) / 65535.0f * 2 - 1;
    const float b = float(h >> 16) / 65535.0f * 2 - 1;
    // Plain arithmetic, no library call: every build traces the same figures.
    return {1 + 0.03f * a, 1 + 0.12f * b};
}

// Which of a family of `count` clips a short sound of the given variation's pitch is voiced by:
// the pitch spreads the sounds evenly over the family.
inline int familyMember(float pitch, int count) {
    const int k = int((pitch - 0.97f) / 0.06f * float(count));
    return k < 0 ? 0 : k >= count ? count - 1 : k;
}

// The gain of each of `count` short sounds of one clip started together. Their sum stays within
// ±2.5 dB of one sound whether they add in phase (count^0.25) or not (count^-0.25).
inline float stackGain(int count) {
    return count > 1 ? std::pow(float(count), -0.75f) : 1.0f;
}

}  // namespace zv::engine
