#pragma once
// Many small pieces under one object (confetti): plain arrays that the owner's script moves
// in one loop, drawn as one batch. A piece is no object of its own: it has no transform and
// no parent, its position is in world units whatever its owner's transform, and it lives
// until the owner is destroyed or the arrays are cleared.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/pool.h"
#include "platform/sprite.h"

namespace zv {

class Particles {
  public:
    ZV_POOLED
    // A row of `cells` equal pictures side by side, one transparent texel apart; each piece
    // shows one of them.
    TextureId texture = 0;
    int cells = 1;
    int sortingOrder = 0;
    // Cycles the hue over time, as a sprite's colourCycle does.
    bool colourCycle = false;

    std::vector<Vec2> position;
    std::vector<Vec2> velocity;
    std::vector<float> angle;  // degrees, anticlockwise
    std::vector<float> spin;   // degrees a second
    std::vector<Vec2> size;    // world units
    std::vector<Color> colour;
    std::vector<std::uint8_t> cell;

    std::size_t count() const { return position.size(); }
    void add(Vec2 at, Vec2 v, float degrees, float degreesPerSecond, Vec2 extent, Color c,
             int picture) {
        position.push_back(at);
        velocity.push_back(v);
        angle.push_back(degrees);
        spin.push_back(degreesPerSecond);
        size.push_back(extent);
        colour.push_back(c);
        cell.push_back(static_cast<std::uint8_t>(picture));
    }
};

}  // namespace zv
