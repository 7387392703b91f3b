#pragma once
// The play field's world scale. The rules of the play count in field units: aliens, coins
// and pick-ups come on whole-numbered rows, the dragon's box runs from −6 to 5 across and
// from −4 to 4 up, a floating text drifts sideways by whole units. The world itself is
// drawn in pixel-like units, a hundred to the field unit (the screen is 1000 units high),
// so that the bullets' per-frame vertical steps of 1 and 3 world units open a fan of three
// or five streams that crosses the screen. Everything timed in seconds keeps its pace:
// a speed of 2.5 field units a second is 250 world units a second.

namespace zv {

inline constexpr float kFieldUnit = 100;

// A whole-numbered row (or any distance counted in field units) in world units.
constexpr float fieldUnits(float n) {
    return n * kFieldUnit;
}

}  // namespace zv
