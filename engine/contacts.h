#pragma once
// Contact detection between colliders, stepped with the fixed physics step.

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace zv::engine {

class World;

class Contacts {
  public:
    // The number of a new collider: pairs are keyed and ordered by these.
    std::uint32_t nextColliderId() { return nextColliderId_++; }
    // Finds the pairs that began to overlap and calls their scripts.
    void step(World& world);
    // The objects of the latest step's 2D bodies inside `area` that are still active and
    // not being destroyed, in creation order.
    void bodiesIn(const World& world, Rect area, std::vector<GameObject*>& out) const;

  private:
    std::uint32_t nextColliderId_ = 1;
    // The 2D bodies of the latest physics step, in creation order, for bodiesIn.
    struct BodySeen {
        Obj object;
        Rect bounds;
    };
    std::vector<BodySeen> bodiesSeen;
    std::vector<std::uint64_t> contactPairs2D, contactPairs3D;
};

}  // namespace zv::engine
