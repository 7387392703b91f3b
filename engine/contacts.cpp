// Contact detection: sort-and-sweep along the axis on which the bodies spread most,
// exact overlap tests, and begin-contact calls for pairs that were not overlapping at
// the previous step.

#include <algorithm>
#include <cmath>

#include "engine/internal.h"

namespace zv::engine {

namespace {

struct Body2D {
    Collider2D* collider;
    std::uint32_t id;
    float minX, maxX, minY, maxY;
    Vec2 centre;
    float radius;  // circles only
};

bool overlaps(const Body2D& a, const Body2D& b) {
    if (a.maxY < b.minY || b.maxY < a.minY) return false;
    bool ca = a.collider->shape() == Shape2D::Circle, cb = b.collider->shape() == Shape2D::Circle;
    if (ca && cb) {
        float dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y, r = a.radius + b.radius;
        return dx * dx + dy * dy <= r * r;
    }
    if (ca || cb) {
        const Body2D& c = ca ? a : b;
        const Body2D& box = ca ? b : a;
        float nx = std::clamp(c.centre.x, box.minX, box.maxX),
              ny = std::clamp(c.centre.y, box.minY, box.maxY);
        float dx = c.centre.x - nx, dy = c.centre.y - ny;
        return dx * dx + dy * dy <= c.radius * c.radius;
    }
    return true;  // two boxes: the bounds already overlap
}

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

bool receives(GameObject& g) {
    return g.activeInHierarchy() && !g.isDestroyed();
}

template <class Other, class Call>
void notify(GameObject& g, Other& other, const char* name, Call call) {
    for (std::size_t i = 0; i < g.scripts().size(); ++i) {
        Script& s = *g.scripts()[i];
        if (!s.enabled() || !receives(g) || !receives(other.gameObject())) return;
        // Activated by an earlier callback of this step: it starts before its first contact.
        Engine::Impl::ensureStarted(s);
        if (!s.enabled() || !receives(g) || !receives(other.gameObject())) return;
        Delivering d(s, name);
        call(s, other);
    }
}

}  // namespace

void Engine::Impl::stepContacts() {
    thread_local std::vector<Body2D> bodies;
    thread_local std::vector<std::uint64_t> current;
    thread_local std::vector<std::pair<Collider2D*, Collider2D*>> begins;
    bodies.clear();
    current.clear();
    begins.clear();

    for (GameObject* g : live) {
        Collider2D* c = g->collider2D();
        if (!c || !c->enabled() || !receives(*g)) continue;
        Vec3 p = g->position();
        Vec3 s = g->lossyScale();
        Vec2 centre{p.x + c->offset.x * s.x, p.y + c->offset.y * s.y};
        Body2D b{c, ObjAccess::id(*c), 0, 0, 0, 0, centre, 0};
        if (c->shape() == Shape2D::Box) {
            auto* box = static_cast<BoxCollider2D*>(c);
            float hx = std::fabs(box->size.x * s.x) * 0.5f,
                  hy = std::fabs(box->size.y * s.y) * 0.5f;
            b.minX = centre.x - hx, b.maxX = centre.x + hx, b.minY = centre.y - hy,
            b.maxY = centre.y + hy;
        } else {
            auto* circle = static_cast<CircleCollider2D*>(c);
            b.radius = circle->radius * std::max(std::fabs(s.x), std::fabs(s.y));
            b.minX = centre.x - b.radius, b.maxX = centre.x + b.radius;
            b.minY = centre.y - b.radius, b.maxY = centre.y + b.radius;
        }
        bodies.push_back(b);
    }
    // Sweep along the axis of the larger spread, so that a column of aliens entering at
    // one x does not make every body a neighbour of every other.
    double sx = 0, sy = 0, sxx = 0, syy = 0;
    for (auto& b : bodies) {
        sx += b.centre.x, sy += b.centre.y;
        sxx += double(b.centre.x) * b.centre.x, syy += double(b.centre.y) * b.centre.y;
    }
    double n = bodies.empty() ? 1.0 : double(bodies.size());
    bool alongY = (syy / n - (sy / n) * (sy / n)) > (sxx / n - (sx / n) * (sx / n));
    auto lo = [alongY](const Body2D& b) { return alongY ? b.minY : b.minX; };
    auto hi = [alongY](const Body2D& b) { return alongY ? b.maxY : b.maxX; };
    std::sort(bodies.begin(), bodies.end(), [&](const Body2D& a, const Body2D& b) {
        return lo(a) != lo(b) ? lo(a) < lo(b) : a.id < b.id;
    });
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Body2D& bi = bodies[i];
        for (std::size_t j = i + 1; j < bodies.size() && lo(bodies[j]) <= hi(bi); ++j) {
            const Body2D& bj = bodies[j];
            if (bi.maxX < bj.minX || bj.maxX < bi.minX) continue;
            if (&bi.collider->gameObject() == &bj.collider->gameObject()) continue;
            if (!overlaps(bi, bj)) continue;
            std::uint64_t key = pairKey(bi.id, bj.id);
            current.push_back(key);
            if (!std::binary_search(contactPairs2D.begin(), contactPairs2D.end(), key)) {
                bool firstIsLower = bi.id < bj.id;
                begins.emplace_back(firstIsLower ? bi.collider : bj.collider,
                                    firstIsLower ? bj.collider : bi.collider);
            }
        }
    }
    std::sort(current.begin(), current.end());
    contactPairs2D.swap(current);

    // Calls go out in a fixed order so that runs repeat exactly.
    std::sort(begins.begin(), begins.end(), [](auto& x, auto& y) {
        return pairKey(ObjAccess::id(*x.first), ObjAccess::id(*x.second)) <
               pairKey(ObjAccess::id(*y.first), ObjAccess::id(*y.second));
    });
    for (auto [a, b] : begins) {
        Obj oa = a->gameObject().handle(), ob = b->gameObject().handle();
        auto call = [](Script& s, Collider2D& other) { s.onContact2D(other); };
        if (oa && ob) notify(*oa, *b, "onContact2D", call);
        if (oa && ob) notify(*ob, *a, "onContact2D", call);
    }

    // The 3D channel has a handful of colliders; pairs are tested directly.
    std::vector<Collider3D*> bodies3;
    for (GameObject* g : live)
        if (Collider3D* c = g->collider3D(); c && c->enabled() && receives(*g))
            bodies3.push_back(c);
    std::vector<std::uint64_t> current3;
    std::vector<std::pair<Collider3D*, Collider3D*>> begins3;
    for (std::size_t i = 0; i < bodies3.size(); ++i)
        for (std::size_t j = i + 1; j < bodies3.size(); ++j) {
            auto bounds = [](Collider3D* c, Vec3& lo, Vec3& hi) {
                Vec3 s = c->gameObject().lossyScale();
                Vec3 centre = c->gameObject().position() + Vec3::scale(c->center, s);
                Vec3 half{std::fabs(c->size.x * s.x) / 2, std::fabs(c->size.y * s.y) / 2,
                          std::fabs(c->size.z * s.z) / 2};
                lo = centre - half;
                hi = centre + half;
            };
            Vec3 alo, ahi, blo, bhi;
            bounds(bodies3[i], alo, ahi);
            bounds(bodies3[j], blo, bhi);
            if (ahi.x < blo.x || bhi.x < alo.x || ahi.y < blo.y || bhi.y < alo.y || ahi.z < blo.z ||
                bhi.z < alo.z)
                continue;
            std::uint64_t key = pairKey(ObjAccess::id(*bodies3[i]), ObjAccess::id(*bodies3[j]));
            current3.push_back(key);
            if (!std::binary_search(contactPairs3D.begin(), contactPairs3D.end(), key))
                begins3.emplace_back(bodies3[i], bodies3[j]);
        }
    std::sort(current3.begin(), current3.end());
    contactPairs3D.swap(current3);
    for (auto [a, b] : begins3) {
        auto call = [](Script& s, Collider3D& other) { s.onContact3D(other); };
        notify(a->gameObject(), *b, "onContact3D", call);
        notify(b->gameObject(), *a, "onContact3D", call);
    }
}

}  // namespace zv::engine
