// Contact detection: a sweep along one axis (or a uniform grid, where bodies stack) finds
// the candidate pairs, exact tests confirm them, and begin-contact calls go out for pairs
// that were not overlapping at the previous step.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/contacts.h"

#include "engine/delivery.h"
#include "engine/world.h"

namespace zv::engine {

namespace {

inline bool overlaps(const Body2D& a, const Body2D& b) {
    if (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY) return false;
    if (a.circle && b.circle) {
        float dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y, r = a.radius + b.radius;
        return dx * dx + dy * dy <= r * r;
    }
    if (a.circle || b.circle) {
        const Body2D& c = a.circle ? a : b;
        const Body2D& box = a.circle ? b : a;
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
    return ObjAccess::activeInHierarchy(g) && !ObjAccess::destroyPending(g);
}

template <class Other, class Call>
void notify(GameObject& g, Other& other, const char* name, Call call) {
    for (std::size_t i = 0; i < g.scripts().size(); ++i) {
        Script& s = *g.scripts()[i];
        if (!s.enabled() || !receives(g) || !receives(other.gameObject())) return;
        // Activated by an earlier callback of this step: it starts before its first contact.
        World::ensureStarted(s);
        if (!s.enabled() || !receives(g) || !receives(other.gameObject())) return;
        Delivering d(s, name);
        call(s, other);
    }
}

// A uniform grid of cells about twice the mean body's size. Each body goes into the cells
// its bounds cover; the cells are gathered by a counting sort, so that the cost stays near
// linear however the bodies crowd along one axis (a column of aliens at the right edge, a
// row of bullets). Cells are numbered row by row when the covered area is small enough,
// and hashed otherwise. A pair is tested in the first cell both bodies cover, so it is
// found once. A body that covers very many cells is tested against every other instead.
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
        int loX = std::numeric_limits<int>::max(), loY = loX;
        int hiX = std::numeric_limits<int>::min(), hiY = hiX;
        for (std::uint32_t i = 0; i < bodies.size(); ++i) {
            Body2D& b = bodies[i];
            b.cx0 = cellOf(b.minX), b.cx1 = cellOf(b.maxX);
            b.cy0 = cellOf(b.minY), b.cy1 = cellOf(b.maxY);
            if (std::int64_t(b.cx1 - b.cx0 + 1) * (b.cy1 - b.cy0 + 1) > kMaxCells) {
                big_.push_back(i);
                continue;
            }
            loX = std::min(loX, b.cx0), hiX = std::max(hiX, b.cx1);
            loY = std::min(loY, b.cy0), hiY = std::max(hiY, b.cy1);
            for (int y = b.cy0; y <= b.cy1; ++y)
                for (int x = b.cx0; x <= b.cx1; ++x) entries_.push_back({x, y, i, 0});
        }
        if (!entries_.empty()) {
            // Counting sort of the entries by bucket.
            std::size_t size = 16;
            while (size < entries_.size() * 2) size *= 2;
            const std::int64_t width = std::int64_t(hiX) - loX + 1,
                               area = width * (std::int64_t(hiY) - loY + 1);
            const bool dense = area <= std::int64_t(size);
            if (dense) size = static_cast<std::size_t>(area);
            starts_.assign(size + 1, 0);
            for (Entry& e : entries_) {
                e.bucket = dense ? static_cast<std::uint32_t>((e.y - loY) * width + (e.x - loX))
                                 : bucket(e.x, e.y, size);
                starts_[e.bucket + 1]++;
            }
            for (std::size_t k = 0; k < size; ++k) starts_[k + 1] += starts_[k];
            sorted_.resize(entries_.size());
            fill_.assign(starts_.begin(), starts_.end() - 1);
            for (const Entry& e : entries_) sorted_[fill_[e.bucket]++] = e;
            for (std::size_t k = 0; k < size; ++k) {
                const std::uint32_t end = starts_[k + 1];
                for (std::uint32_t a = starts_[k]; a + 1 < end; ++a) {
                    const Entry& ea = sorted_[a];
                    const Body2D& ba = bodies[ea.body];
                    for (std::uint32_t c = a + 1; c < end; ++c) {
                        const Entry& ec = sorted_[c];
                        if (!dense && (ea.x != ec.x || ea.y != ec.y)) continue;
                        const Body2D& bc = bodies[ec.body];
                        if (std::max(ba.cx0, bc.cx0) != ea.x || std::max(ba.cy0, bc.cy0) != ea.y)
                            continue;  // met in an earlier cell
                        found(ea.body, ec.body);
                    }
                }
            }
        }
        for (std::uint32_t i : big_)
            for (std::uint32_t j = 0; j < bodies.size(); ++j)
                if (j != i && (!isBig(bodies[j]) || j > i)) found(i, j);
    }

  private:
    static constexpr std::int64_t kMaxCells = 64;
    struct Entry {
        int x, y;
        std::uint32_t body;
        std::uint32_t bucket;
    };
    static bool isBig(const Body2D& b) {
        return std::int64_t(b.cx1 - b.cx0 + 1) * (b.cy1 - b.cy0 + 1) > kMaxCells;
    }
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

// Sweep and prune along one axis: the bodies sorted by where they start, each tested
// against those that start before it ends. Near linear while the bodies spread along the
// axis; gives up (returns false, and what it found is dropped) once the tests pass a
// budget, as they do when many bodies stack across it.
class Sweep {
  public:
    template <class Found>
    bool pairs(const std::vector<Body2D>& bodies, bool alongX, std::size_t budget, Found found) {
        const std::uint32_t n = static_cast<std::uint32_t>(bodies.size());
        order(bodies, alongX);
        // Read through a pointer and locals: what `found` writes cannot be these.
        const Span* const spans = spans_.data();
        std::size_t tests = 0;
        for (std::uint32_t a = 0; a < n; ++a) {
            const float end = spans[a].end, crossStart = spans[a].crossStart,
                        crossEnd = spans[a].crossEnd;
            const std::uint32_t body = spans[a].body;
            std::uint32_t c = a + 1;
            for (; c < n && spans[c].start <= end; ++c) {
                if (spans[c].crossEnd < crossStart || crossEnd < spans[c].crossStart) continue;
                found(body, spans[c].body);
            }
            tests += c - a - 1;
            if (tests > budget) return false;
        }
        return true;
    }

  private:
    struct Span {
        float start, end, crossStart, crossEnd;
        std::uint32_t body;
    };
    static std::uint32_t orderable(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return u & 0x80000000u ? ~u : u | 0x80000000u;
    }
    // Lays the bodies' spans out in the order of where they start. They are sorted by keys:
    // where a body starts in the upper half, the body in the lower. The bodies move little
    // from one step to the next, so they are laid out in the order of the previous step and
    // an insertion sort finishes the work; when it finds much to do, a full sort does it.
    // Each collider keeps its place in that order, which finds it again at no cost; the id
    // kept at the place tells a collider that was in the sweep from one that came since.
    void order(const std::vector<Body2D>& bodies, bool alongX) {
        const std::uint32_t n = static_cast<std::uint32_t>(bodies.size());
        const std::uint32_t was = static_cast<std::uint32_t>(previous_.size());
        atPlace_.assign(was, kNoKey);
        newcomers_.clear();
        for (std::uint32_t i = 0; i < n; ++i) {
            const Body2D& b = bodies[i];
            const std::uint64_t key = std::uint64_t(orderable(alongX ? b.minX : b.minY)) << 32 | i;
            const std::uint32_t place = ObjAccess::sweepPlace(*b.collider);
            if (place < was && previous_[place] == b.id)
                atPlace_[place] = key;
            else
                newcomers_.push_back(key);
        }
        keys_.clear();
        for (std::uint64_t key : atPlace_)
            if (key != kNoKey) keys_.push_back(key);
        keys_.insert(keys_.end(), newcomers_.begin(), newcomers_.end());
        std::size_t moves = 0;
        const std::size_t moveBudget = 8 * std::size_t(n) + 64;
        for (std::size_t k = 1; k < keys_.size() && moves <= moveBudget; ++k) {
            const std::uint64_t v = keys_[k];
            std::size_t j = k;
            for (; j > 0 && keys_[j - 1] > v; --j) keys_[j] = keys_[j - 1];
            keys_[j] = v;
            moves += k - j;
        }
        if (moves > moveBudget) sortKeys();
        previous_.resize(n);
        spans_.resize(n);
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint32_t i = std::uint32_t(keys_[k]);
            const Body2D& b = bodies[i];
            previous_[k] = b.id;
            ObjAccess::sweepPlace(*b.collider) = k;
            spans_[k] = alongX ? Span{b.minX, b.maxX, b.minY, b.maxY, i}
                               : Span{b.minY, b.maxY, b.minX, b.maxX, i};
        }
    }
    static constexpr std::uint64_t kNoKey = ~std::uint64_t(0);  // no body has index 2^32 - 1
    // A radix sort of the upper half's four 8-bit digits for many bodies.
    void sortKeys() {
        const std::size_t n = keys_.size();
        if (n < 512) {
            std::sort(keys_.begin(), keys_.end());
            return;
        }
        constexpr int kBits = 8, kDigits = 4;
        constexpr std::uint64_t kMask = (1u << kBits) - 1;
        counts_.assign(std::size_t(kDigits) << kBits, 0);
        for (std::uint64_t k : keys_)
            for (int d = 0; d < kDigits; ++d)
                counts_[(std::size_t(d) << kBits) + ((k >> (32 + d * kBits)) & kMask)]++;
        spare_.resize(n);
        for (int d = 0; d < kDigits; ++d) {
            std::uint32_t* count = counts_.data() + (std::size_t(d) << kBits);
            std::uint32_t sum = 0;
            for (std::uint32_t v = 0; v <= kMask; ++v) {
                std::uint32_t c = count[v];
                count[v] = sum;
                sum += c;
            }
            for (std::uint64_t k : keys_) spare_[count[(k >> (32 + d * kBits)) & kMask]++] = k;
            keys_.swap(spare_);
        }
    }
    std::vector<std::uint64_t> keys_, spare_;
    std::vector<std::uint32_t> previous_;  // the colliders' ids in the order of the last sweep
    std::vector<std::uint64_t> atPlace_;   // the key of the body found at each place of it
    std::vector<std::uint64_t> newcomers_;
    std::vector<std::uint32_t> counts_;
    std::vector<Span> spans_;
};

}  // namespace

void Contacts::PairSet::clear() {
    count_ = 0;
    if (++filling_ != 0) return;
    // Once in 2^32 clears the count starts again, from slots all free.
    std::fill(slots_.begin(), slots_.end(), Slot{});
    filling_ = 1;
}

std::size_t Contacts::PairSet::slotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1);
}

bool Contacts::PairSet::insert(std::uint64_t key) {
    // At most half full, so that a look-up ends soon.
    if (2 * (count_ + 1) > slots_.size()) grow();
    std::size_t h = slotOf(key);
    for (; slots_[h].filling == filling_; h = (h + 1) & (slots_.size() - 1))
        if (slots_[h].key == key) return false;
    slots_[h] = {key, filling_};
    ++count_;
    return true;
}

bool Contacts::PairSet::contains(std::uint64_t key) const {
    for (std::size_t h = slotOf(key); slots_[h].filling == filling_;
         h = (h + 1) & (slots_.size() - 1))
        if (slots_[h].key == key) return true;
    return false;
}

void Contacts::PairSet::grow() {
    std::vector<Slot> old(2 * slots_.size());
    old.swap(slots_);
    count_ = 0;
    for (const Slot& s : old)
        if (s.filling == filling_) insert(s.key);
}

struct Contacts::Scratch {
    // The pairs of bodies whose bounds overlap, by their index in `bodies`.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates;
    struct Begin {
        std::uint64_t key;
        Collider2D *lower, *higher;  // the colliders of the lower and the higher id
    };
    std::vector<Begin> begins;
    Grid grid;
    Sweep sweep;
    std::vector<Collider3D*> bodies3;
    std::vector<std::uint64_t> current3;
    std::vector<std::pair<Collider3D*, Collider3D*>> begins3;
};

Contacts::Contacts(World& world) : world_(world), scratch_(std::make_unique<Scratch>()) {}
Contacts::~Contacts() = default;

void Contacts::step() {
    Scratch& k = *scratch_;
    auto& candidates = k.candidates;
    auto& begins = k.begins;
    auto& bodies3 = k.bodies3;
    using Begin = Scratch::Begin;
    bodies.clear();

    // The 3D channel has a handful of colliders, gathered in the same pass; and so are the
    // sums that choose the sweep's axis.
    bodies3.clear();
    double sx = 0, sy = 0, sxx = 0, syy = 0;
    for (GameObject* g : world_.activeObjects()) {
        if (ObjAccess::destroyPending(*g)) continue;
        if (Collider3D* c = g->collider3D(); c && c->enabled()) bodies3.push_back(c);
        Collider2D* c = g->collider2D();
        if (!c || !c->enabled()) continue;
        Vec3 p = g->position();
        Vec3 s = g->lossyScale();
        Vec2 centre{p.x + c->offset.x * s.x, p.y + c->offset.y * s.y};
        Body2D b{0, 0, 0, 0, centre, 0, ObjAccess::id(*c), ObjAccess::handle(*g), g, c};
        if (c->shape() == Shape2D::Box) {
            auto* box = static_cast<BoxCollider2D*>(c);
            float hx = std::fabs(box->size.x * s.x) * 0.5f,
                  hy = std::fabs(box->size.y * s.y) * 0.5f;
            b.minX = centre.x - hx, b.maxX = centre.x + hx, b.minY = centre.y - hy,
            b.maxY = centre.y + hy;
        } else {
            auto* circle = static_cast<CircleCollider2D*>(c);
            b.circle = true;
            b.radius = circle->radius * std::max(std::fabs(s.x), std::fabs(s.y));
            b.minX = centre.x - b.radius, b.maxX = centre.x + b.radius;
            b.minY = centre.y - b.radius, b.maxY = centre.y + b.radius;
        }
        bodies.push_back(b);
        sx += centre.x, sy += centre.y;
        sxx += double(centre.x) * centre.x, syy += double(centre.y) * centre.y;
    }
    auto candidate = [&](std::uint32_t i, std::uint32_t j) { candidates.emplace_back(i, j); };
    candidates.clear();
    // The sweep runs along the axis the bodies spread over most.
    bool swept = false;
    if (gridSteps_ > 0) {
        --gridSteps_;
    } else if (bodies.size() > 1) {
        const double n = double(bodies.size());
        const bool alongX = sxx - sx * sx / n >= syy - sy * sy / n;
        swept = k.sweep.pairs(bodies, alongX, 16 * bodies.size() + 64, candidate);
        if (!swept) {
            candidates.clear();
            gridSteps_ = 15;
        }
    }
    if (!swept) k.grid.pairs(bodies, candidate);

    // The exact tests; a pair that was not touching at the previous step begins.
    touching2D.clear();
    begins.clear();
    for (auto [i, j] : candidates) {
        const Body2D &bi = bodies[i], &bj = bodies[j];
        if (bi.owner == bj.owner || !overlaps(bi, bj)) continue;
        const std::uint64_t key = pairKey(bi.id, bj.id);
        if (!touching2D.insert(key) || touched2D.contains(key)) continue;
        if (bi.id < bj.id)
            begins.push_back({key, bi.collider, bj.collider});
        else
            begins.push_back({key, bj.collider, bi.collider});
    }
    std::swap(touched2D, touching2D);
    // In the order of the pairs' keys, so that calls go out in a fixed order and runs
    // repeat exactly.
    std::sort(begins.begin(), begins.end(),
              [](const Begin& x, const Begin& y) { return x.key < y.key; });

    for (auto [key, a, b] : begins) {
        Obj oa = a->gameObject().handle(), ob = b->gameObject().handle();
        auto call = [](Script& s, Collider2D& other) { s.onContact2D(other); };
        if (oa && ob) notify(*oa, *b, "onContact2D", call);
        if (oa && ob) notify(*ob, *a, "onContact2D", call);
    }

    // 3D pairs are tested directly, among the colliders of after the 2D calls: when any
    // went out, the active objects are gathered again.
    if (!begins.empty()) {
        bodies3.clear();
        for (GameObject* g : world_.activeObjects())
            if (Collider3D* c = g->collider3D();
                c && c->enabled() && !ObjAccess::destroyPending(*g))
                bodies3.push_back(c);
    }
    auto& current3 = k.current3;
    auto& begins3 = k.begins3;
    current3.clear();
    begins3.clear();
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

void Contacts::bodiesIn(Rect area, std::span<const std::string_view> tags,
                        std::vector<GameObject*>& out) const {
    out.clear();
    // The tags' keys, so that an object of another tag costs a bit test, mostly (past 16
    // tags, only the texts are compared).
    std::uint32_t keys[16];
    std::uint64_t bits = 0;
    const bool byKey = !tags.empty() && tags.size() <= std::size(keys);
    const std::size_t keyed = byKey ? tags.size() : 0;
    for (std::size_t i = 0; i < keyed; ++i) {
        keys[i] = GameObject::tagKey(tags[i]);
        bits |= std::uint64_t(1) << (keys[i] & 63);
    }
    for (const Body2D& b : bodies) {
        if (!(b.minX <= area.x + area.w && area.x <= b.maxX && b.minY <= area.y + area.h &&
              area.y <= b.maxY))
            continue;
        GameObject* g = world_.resolve(b.object.slot(), ObjAccess::generation(b.object));
        if (!g || !ObjAccess::activeInHierarchy(*g) || ObjAccess::destroyPending(*g)) continue;
        const std::uint32_t key = ObjAccess::tagKey(*g);
        if (byKey &&
            (!(bits >> (key & 63) & 1) || std::find(keys, keys + keyed, key) == keys + keyed))
            continue;
        if (!tags.empty() && std::none_of(tags.begin(), tags.end(),
                                          [&](std::string_view tag) { return g->compareTag(tag); }))
            continue;
        out.push_back(g);
    }
}

}  // namespace zv::engine
