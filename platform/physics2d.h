#pragma once
// Contacts. Colliders never push each other: when two enabled colliders start to
// overlap, the scripts of both objects get one onContact2D call with the other
// collider. A trigger area is simply a collider whose script reads the entering
// collider's shape and size. The 3D channel is separate and works the same way.

#include <cstdint>

#include "platform/math.h"
#include "platform/pool.h"
#include "platform/scene.h"

namespace zv {

enum class Shape2D { Box, Circle };

// Which colliders may meet, as bit sets: two meet only when each one's category is in the
// other's mask. A pair that no script reacts to (two aliens, a bullet and a backdrop panel)
// is so never formed. By default a collider is of the first category and meets every other.
struct ContactFilter {
    std::uint32_t category = 1;
    std::uint32_t mask = ~0u;
    bool meets(const ContactFilter& o) const { return (category & o.mask) && (o.category & mask); }
};

class Collider2D {
  public:
    ZV_POOLED
    virtual ~Collider2D() = default;
    Shape2D shape() const { return shape_; }
    GameObject& gameObject() const { return *owner_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    Vec2 offset;
    ContactFilter filter;

  protected:
    Collider2D(GameObject& owner, Shape2D shape, Vec2 off)
        : offset(off), shape_(shape), owner_(&owner) {}

  private:
    friend class ObjAccess;
    Shape2D shape_;
    GameObject* owner_;
    bool enabled_ = true;
    std::uint32_t id_ = 0;
    std::uint32_t sweepPlace_ = ~0u;  // its place in the contacts' latest sweep order
};

class BoxCollider2D : public Collider2D {
  public:
    BoxCollider2D(GameObject& owner, Vec2 size_, Vec2 off)
        : Collider2D(owner, Shape2D::Box, off), size(size_) {}
    // The box's own size, before the object's scale.
    Vec2 size;
};

class CircleCollider2D : public Collider2D {
  public:
    CircleCollider2D(GameObject& owner, float radius_, Vec2 off)
        : Collider2D(owner, Shape2D::Circle, off), radius(radius_) {}
    float radius;
};

class Collider3D {
  public:
    ZV_POOLED
    Collider3D(GameObject& owner, Vec3 size_, Vec3 center_)
        : size(size_), center(center_), owner_(&owner) {}
    GameObject& gameObject() const { return *owner_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    Vec3 size;
    Vec3 center;

  private:
    friend class ObjAccess;
    GameObject* owner_;
    bool enabled_ = true;
    std::uint32_t id_ = 0;
};

}  // namespace zv
