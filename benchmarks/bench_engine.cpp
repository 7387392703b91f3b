// One whole frame step with N moving colliders and N updating scripts. The field
// grows with N so that the crowding stays that of a busy play (about one body per
// square unit): the cost measured is the engine's, not that of ever more overlaps.

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/scenes.h"
#include "platform/time.h"

using namespace zv;

namespace {

// Drifts left and wraps, like the play's aliens and coins.
class Drift : public Script {
  public:
    float speed = -3;
    float halfWidth = 9;
    void update() override {
        gameObject().translate({speed * Time::deltaTime(), 0, 0});
        Vec3 p = gameObject().position();
        if (p.x < -halfWidth) gameObject().setPosition({halfWidth, p.y, 0});
    }
    void onContact2D(Collider2D&) override { contacts++; }
    int contacts = 0;
};

// Where the bodies stand: spread over a field that grows with N, or stacked: half in one
// column at x = 0 (aliens entering at one edge), half in one row at y = 0 (a stream of
// bullets), each line N/4 units long, so that a sweep along either axis meets a whole line
// in one interval.
enum class Layout { Spread, Stacked };

void frameStep(benchmark::State& state, Layout layout) {
    const int n = static_cast<int>(state.range(0));
    engine::Engine engine{engine::Backend{}};
    const float halfWidth = n / 20.0f;
    registerScene("Bench", 0, [n, halfWidth, layout] {
        for (int i = 0; i < n; ++i) {
            Obj o = createObject("Body");
            if (layout == Layout::Spread)
                o->setPosition(
                    {Random::range(-halfWidth, halfWidth), Random::range(-5.0f, 5.0f), 0});
            else if (i % 4 < 2)
                o->setPosition({0, Random::range(-n / 8.0f, n / 8.0f), 0});
            else
                o->setPosition({Random::range(-n / 8.0f, n / 8.0f), 0, 0});
            if (i % 2)
                o->addBoxCollider2D({0.5f, 0.5f});
            else
                o->addCircleCollider2D(0.25f);
            Drift& d = o->addScript<Drift>();
            d.speed = layout == Layout::Spread ? Random::range(-4.0f, -1.0f) : 0;
            // Stacked bodies stand still, where they are.
            d.halfWidth = layout == Layout::Spread ? halfWidth : float(n);
        }
    });
    engine.boot("Bench");
    for (int i = 0; i < 5; ++i) engine.frame(1.0 / 50);
    for (auto _ : state) engine.frame(1.0 / 50);  // one fixed step per frame
    state.SetComplexityN(n);
}

void BM_FrameStep(benchmark::State& state) {
    frameStep(state, Layout::Spread);
}

void BM_FrameStepStacked(benchmark::State& state) {
    frameStep(state, Layout::Stacked);
}

}  // namespace

BENCHMARK(BM_FrameStep)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_FrameStepStacked)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
