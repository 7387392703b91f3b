// Contacts in a real play: the five-way play deep into its waves, and the same play with a
// crowd of aliens standing over the right of the field, topped up every frame as the shots
// thin it. The crowd's aliens fire as aliens do, so shots, aliens, pick-ups and the backdrop
// panels all meet; the figure is the whole frame's cost.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "app/autoplay.h"
#include "combat/Destroy.h"
#include "combat/Mover.h"
#include "combat/PlayField.h"
#include "engine/engine.h"
#include "gameplay/GameplayManager.h"
#include "hud/UIHandler.h"
#include "tests/support/five_way_play.h"

using namespace zv;
using test::kPlayFrame;

namespace {

void BM_PlayWithCrowd(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    engine::Engine engine{engine::Backend{}};
    app::installGameHooks();
    test::startEndlessPlay(engine);
    UIHandler& hud = *UIHandler::_instance();
    GameplayManager& gm = *GameplayManager::_instance();

    std::mt19937 pick(7);
    std::uniform_real_distribution<float> x(fieldUnits(0), fieldUnits(9)),
        y(fieldUnits(-4.5f), fieldUnits(4.5f));
    std::vector<Obj> standing;
    auto topUp = [&] {
        std::erase_if(standing, [](const Obj& o) { return !o || o->isDestroyed(); });
        while (int(standing.size()) < crowd) {
            Obj alien =
                instantiate(gm.enemySpawn[pick() % gm.enemySpawn.size()], {x(pick), y(pick), 0});
            alien->getScript<Mover>()->moveSpeed = 0;
            alien->getScript<Destroy>()->destroyTime = 1e9f;
            standing.push_back(alien);
        }
    };
    auto step = [&] {
        topUp();
        engine.frame(kPlayFrame);
        // The dragon does not die in this play: its lives are topped up every frame.
        hud.ResetPlayerLivesFunc();
    };
    test::takeTwoPowerUps(step);
    for (int f = 0; f < 1200; ++f) step();
    for (auto _ : state) step();
    state.counters["objects"] = static_cast<double>(engine.liveObjectCount());
}

}  // namespace

// Argument: the aliens standing in the crowd besides the play's own.
BENCHMARK(BM_PlayWithCrowd)->Arg(0)->Arg(800)->Unit(benchmark::kMicrosecond);
