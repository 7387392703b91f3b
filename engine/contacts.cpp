// Contact detection: a uniform grid finds the candidate pairs, exact tests confirm them,
// and begin-contact calls go out for pairs that were not overlapping at the previous step.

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
    float radius;                            // circles only
    int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;  // the grid cells the bounds cover
    bool big = false;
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

// A uniform grid of cells about twice the mean body's size. Each body goes into the cells
// its bounds cover; the cells are gathered by a counting sort over a hash of their
// coordinates, so that the cost stays near linear however the bodies crowd along one axis
// (a column of aliens at the right edge, a row of bullets). A pair is tested in the first
// cell both bodies cover, so it is found once. A body that covers very many cells is
// tested against every other instead.
class Grid {
  public:
    template <class Found>
    void pairs(std::vector<Body2D>& bodies, Found found) {
        entries_.clear();
        big_.clear();
        if (bodies.size() < 2) return;
        double extent = 0;
        for (const Body2D& b : bodies) extent += std::max(b.maxX - b.minX, b.maxY - b.minY);
        cell_ = std::max(1e-3f, float(2 * extent / double(bodies.size())));
        for (std::uint32_t i = 0; i < bodies.size(); ++i) {
            Body2D& b = bodies[i];
            b.cx0 = cellOf(b.minX), b.cx1 = cellOf(b.maxX);
            b.cy0 = cellOf(b.minY), b.cy1 = cellOf(b.maxY);
            if (std::int64_t(b.cx1 - b.cx0 + 1) * (b.cy1 - b.cy0 + 1) > kMaxCells) {
                b.big = true;
                big_.push_back(i);
                continue;
            }
            b.big = false;
            for (int y = b.cy0; y <= b.cy1; ++y)
                for (int x = b.cx0; x <= b.cx1; ++x) entries_.push_back({x, y, i});
        }
        // Counting sort of the entries by bucket.
        std::size_t size = 16;
        while (size < entries_.size() * 2) size *= 2;
        starts_.assign(size + 1, 0);
        for (Entry& e : entries_) {
            e.bucket = bucket(e.x, e.y, size);
            starts_[e.bucket + 1]++;
        }
        for (std::size_t k = 0; k < size; ++k) starts_[k + 1] += starts_[k];
        sorted_.resize(entries_.size());
        fill_.assign(starts_.begin(), starts_.end() - 1);
        for (const Entry& e : entries_) sorted_[fill_[e.bucket]++] = e;
        for (std::size_t k = 0; k < size; ++k)
            for (std::uint32_t a = starts_[k]; a < starts_[k + 1]; ++a)
                for (std::uint32_t c = a + 1; c < starts_[k + 1]; ++c) {
                    const Entry &ea = sorted_[a], &ec = sorted_[c];
                    if (ea.x != ec.x || ea.y != ec.y) continue;
                    const Body2D &ba = bodies[ea.body], &bc = bodies[ec.body];
                    if (std::max(ba.cx0, bc.cx0) != ea.x || std::max(ba.cy0, bc.cy0) != ea.y)
                        continue;  // met in an earlier cell
                    found(ba, bc);
                }
        for (std::uint32_t i : big_)
            for (std::uint32_t j = 0; j < bodies.size(); ++j)
                if (j != i && (!bodies[j].big || j > i)) found(bodies[i], bodies[j]);
    }

  private:
    static constexpr std::int64_t kMaxCells = 64;
    struct Entry {
        int x, y;
        std::uint32_t body;
        std::uint32_t bucket = 0;
    };
    int cellOf(float v) const {
        return static_cast<int>(std::floor(std::clamp(v / cell_, -1e6f, 1e6f)));
    }
    static std::uint32_t bucket(int x, int y, std::size_t size) {
        std::uint64_t h = std::uint64_t(std::uint32_t(x)) * 0x9E3779B97F4A7C15ULL ^
                          std::uint64_t(std::uint32_t(y)) * 0xC2B2AE3D27D4EB4FULL;
        return static_cast<std::uint32_t>((h ^ (h >> 29)) & (size - 1));
    }
    float cell_ = 1;
    std::vector<Entry> entries_, sorted_;
    std::vector<std::uint32_t> starts_, fill_, big_;
};

}  // namespace

void Engine::Impl::stepContacts() {
    thread_local std::vector<Body2D> bodies;
    thread_local std::vector<std::uint64_t> current;
    thread_local std::vector<std::pair<Collider2D*, Collider2D*>> begins;
    thread_local Grid grid;
    bodies.clear();
    current.clear();
    begins.clear();

    for (GameObject* g : active) {
        Collider2D* c = g->collider2D();
        if (!c || !c->enabled() || g->isDestroyed()) continue;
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
    bodiesSeen.clear();
    for (const Body2D& b : bodies)
        bodiesSeen.push_back({b.collider->gameObject().handle(),
                              {b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY}});
    grid.pairs(bodies, [&](const Body2D& bi, const Body2D& bj) {
        if (bi.maxX < bj.minX || bj.maxX < bi.minX) return;
        if (&bi.collider->gameObject() == &bj.collider->gameObject()) return;
        if (!overlaps(bi, bj)) return;
        std::uint64_t key = pairKey(bi.id, bj.id);
        current.push_back(key);
        if (!std::binary_search(contactPairs2D.begin(), contactPairs2D.end(), key)) {
            bool firstIsLower = bi.id < bj.id;
            begins.emplace_back(firstIsLower ? bi.collider : bj.collider,
                                firstIsLower ? bj.collider : bi.collider);
        }
    });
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
    thread_local std::vector<Collider3D*> bodies3;
    thread_local std::vector<std::uint64_t> current3;
    thread_local std::vector<std::pair<Collider3D*, Collider3D*>> begins3;
    bodies3.clear();
    current3.clear();
    begins3.clear();
    for (GameObject* g : active)
        if (Collider3D* c = g->collider3D(); c && c->enabled() && !g->isDestroyed())
            bodies3.push_back(c);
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
