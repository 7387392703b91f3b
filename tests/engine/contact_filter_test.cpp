// Contact filters: a pair of colliders is formed only when each one's category is in the
// other's mask, whichever way the broadphase finds the candidates, and a pair whose filters
// come to meet while the two overlap begins then.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/physics2d.h"
#include "platform/scenes.h"

using namespace zv;

namespace {

struct Begun : Script {
    int index = 0;
    std::vector<std::pair<int, int>>* log = nullptr;
    void onContact2D(Collider2D& other) override {
        const int o = other.gameObject().getScript<Begun>()->index;
        if (index < o) log->emplace_back(index, o);
    }
};

// Four categories and masks as a play's are made: some meet all, some one other, some
// none, some only themselves.
const ContactFilter kFilters[] = {
    {}, {2, 4 | 8}, {4, 2}, {8, 2 | 8}, {16, 0}, {2, 1 | 2},
};

}  // namespace

// Bodies in a heap (where the grid finds the candidates) or spread along a line (where the
// sweep does), of random filters that now and then change: at every step, the contacts
// that begin are exactly the new overlaps of pairs whose filters meet.
TEST(ContactFilters, OnlyPairsWhoseFiltersMeetBeginWhateverTheCrowd) {
    struct Case {
        const char* crowd;
        int bodies;
        std::uint32_t seed;
    };
    for (const Case& c : {Case{"heap", 400, 11}, Case{"line", 400, 12}, Case{"heap", 60, 13},
                          Case{"line", 900, 14}}) {
        SCOPED_TRACE(std::string(c.crowd) + ", " + std::to_string(c.bodies) + " bodies, seed " +
                     std::to_string(c.seed));
        const bool heap = std::string(c.crowd) == "heap";
        std::mt19937 rng(c.seed);
        auto uniform = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        auto place = [&] {
            const float n = float(c.bodies);
            return heap ? Vec2{uniform(-3, 3), uniform(-3, 3)}
                        : Vec2{uniform(-n / 20, n / 20), uniform(-1, 1)};
        };
        struct Body {
            Obj object;
            Vec2 at;
            int filter;
        };
        std::vector<Body> bodies;
        std::vector<std::pair<int, int>> begun;
        engine::Engine engine{engine::Backend{}};
        registerScene("Filters", 0, [&] {
            for (int i = 0; i < c.bodies; ++i) {
                Obj o = createObject("Body");
                const Vec2 at = place();
                const int f = int(rng() % std::size(kFilters));
                o->setPosition({at.x, at.y, 0});
                o->addBoxCollider2D({0.6f, 0.6f}).filter = kFilters[f];
                Begun& b = o->addScript<Begun>();
                b.index = i;
                b.log = &begun;
                bodies.push_back({o, at, f});
            }
        });
        engine.boot("Filters");
        std::set<std::pair<int, int>> before;
        for (int frame = 0; frame < 10; ++frame) {
            begun.clear();
            engine.frame(1.0 / 50);  // one physics step a frame
            std::set<std::pair<int, int>> now;
            std::vector<std::pair<int, int>> expected;
            for (int i = 0; i < c.bodies; ++i)
                for (int j = i + 1; j < c.bodies; ++j) {
                    const Body &a = bodies[i], &b = bodies[j];
                    const bool overlap =
                        std::abs(a.at.x - b.at.x) <= 0.6f && std::abs(a.at.y - b.at.y) <= 0.6f;
                    if (!overlap || !kFilters[a.filter].meets(kFilters[b.filter])) continue;
                    now.insert({i, j});
                    if (!before.count({i, j})) expected.emplace_back(i, j);
                }
            std::sort(begun.begin(), begun.end());
            ASSERT_EQ(begun, expected) << "at frame " << frame;
            before = std::move(now);
            for (Body& b : bodies) {
                if (rng() % 8 == 0) {
                    b.filter = int(rng() % std::size(kFilters));
                    b.object->collider2D()->filter = kFilters[b.filter];
                }
                b.at = {b.at.x + uniform(-0.2f, 0.2f), b.at.y + uniform(-0.2f, 0.2f)};
                b.object->setPosition({b.at.x, b.at.y, 0});
            }
        }
    }
}
