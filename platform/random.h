#pragma once
// The one seeded random generator of the game.

#include "platform/math.h"

namespace zv::Random {

// An integer in [a, b): b is excluded (a when b <= a).
int range(int a, int b);
// A float in [a, b]: both ends included.
float range(float a, float b);
// A whole number from a to b, both ends included.
inline int between(int a, int b) {
    return range(a, b + 1);
}
// A point inside the unit sphere.
Vec3 insideUnitSphere();

}  // namespace zv::Random
