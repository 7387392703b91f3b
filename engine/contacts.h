#pragma once
// Contact detection between colliders, stepped with the fixed physics step.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace zv::engine {

class World;

// What the pair tests read of a 2D collider, gathered once a step so that they touch
// nothing else.
struct Body2D {
    float minX, minY, maxX, maxY;
    Vec2 centre;
    float radius;  // circles only
    std::uint32_t id;
    Obj object;
    GameObject* owner;
    Collider2D* collider;
    int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;  // the grid cells the bounds cover
    bool circle = false;
};

class Contacts {
  public:
    explicit Contacts(World& world);
    ~Contacts();
    Contacts(const Contacts&) = delete;
    Contacts& operator=(const Contacts&) = delete;

    // The number of a new collider: pairs are keyed and ordered by these.
    std::uint32_t nextColliderId() { return nextColliderId_++; }
    // Finds the pairs that began to overlap and calls their scripts.
    void step();
    // The objects of the latest step's 2D bodies inside `area` that are still active and
    // not being destroyed, in creation order.
    void bodiesIn(Rect area, std::span<const std::string_view> tags,
                  std::vector<GameObject*>& out) const;

  private:
    World& world_;
    std::uint32_t nextColliderId_ = 1;
    // The buffers a step fills, kept from step to step so that a steady play allocates
    // nothing.
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
    // Steps left before a sweep is tried again after one gave up.
    int gridSteps_ = 0;
    // The 2D bodies of the latest physics step, in creation order; bodiesIn reads them too.
    std::vector<Body2D> bodies;
    // The keys of the pairs of 2D colliders touching at one step: an open-addressed table,
    // filled again at every step in the memory of the last. A slot is taken only when it
    // was filled since the latest clear, which so costs nothing.
    class PairSet {
      public:
        void clear();
        // False when the key is there already.
        bool insert(std::uint64_t key);
        bool contains(std::uint64_t key) const;

      private:
        struct Slot {
            std::uint64_t key = 0;
            std::uint32_t filling = 0;  // the fill it belongs to
        };
        std::size_t slotOf(std::uint64_t key) const;
        void grow();
        std::vector<Slot> slots_ = std::vector<Slot>(64);
        std::uint32_t filling_ = 1;
        std::size_t count_ = 0;
    };
    // At the latest step, and at the step being taken.
    PairSet touched2D, touching2D;
    std::vector<std::uint64_t> contactPairs3D;
};

}  // namespace zv::engine
