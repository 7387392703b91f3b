// A play deep into its waves: wave 20 or later, the five-way fire, the bot steering or not,
// every script of the gameplay scene running. Measures whole frames simulated per second of
// CPU, the bot's share of the time with it, and the allocations of a frame (every operator new of
// the process is counted while the measured frames run).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/autoplay.h"
#include "app/hooks.h"
#include "engine/engine.h"
#include "gameplay/GameplayManager.h"
#include "hud/UIHandler.h"
#include "tests/support/counted_new.h"
#include "tests/support/five_way_play.h"

using namespace zv;
using test::kPlayFrame;

namespace {

// The HUD counts the wave ends since the play began; the wave number is one more.
int waveNumber(UIHandler& hud) {
    const std::string& text = hud.waveCountText->text();
    auto colon = text.find(':');
    return colon == std::string::npos ? 1 : std::stoi(text.substr(colon + 1)) + 1;
}

void BM_PlayAtWave20(benchmark::State& state) {
    engine::Engine engine{engine::Backend{}};
    app::installGameHooks();
    test::startEndlessPlay(engine);

    UIHandler& hud = *UIHandler::_instance();
    auto& bot = app::gameHooks().autoplay;
    const bool withBot = state.range(0) != 0;
    // The bot's share of the measured frames' time.
    std::chrono::steady_clock::duration botTime{};
    bool timing = false;
    auto step = [&] {
        if (withBot && timing) {
            auto t0 = std::chrono::steady_clock::now();
            bot(engine, app::kPerfectBot);
            botTime += std::chrono::steady_clock::now() - t0;
        } else if (withBot) {
            bot(engine, app::kPerfectBot);
        }
        engine.frame(kPlayFrame);
        // The dragon does not die in this play: its lives are topped up every frame.
        hud.ResetPlayerLivesFunc();
    };
    test::takeTwoPowerUps(step);
    while (waveNumber(hud) < 20) step();

    timing = true;
    const auto begun = std::chrono::steady_clock::now();
    const long allocations = test::allocationsDuring([&] {
        for (auto _ : state) step();
    });
    const auto took = std::chrono::steady_clock::now() - begun;
    timing = false;
    if (withBot)
        state.counters["bot%"] = 100.0 * std::chrono::duration<double>(botTime).count() /
                                 std::chrono::duration<double>(took).count();
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(engine.liveObjectCount());
    state.counters["wave"] = waveNumber(hud);
}

}  // namespace

// Argument 1: with the bot steering; 0: without it (the dragon rests at the bottom).
BENCHMARK(BM_PlayAtWave20)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(20000);
