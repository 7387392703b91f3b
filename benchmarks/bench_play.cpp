// A play deep into its waves: wave 20 or later, the five-way fire, the bot steering or not,
// every script of the gameplay scene running. Measures whole frames simulated per second of
// CPU, and the allocations of a frame (every operator new of the process is counted while
// the measured frames run).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/autoplay.h"
#include "app/hooks.h"
#include "engine/engine.h"
#include "gameplay/GameplayManager.h"
#include "hud/UIHandler.h"
#include "scenes/scenes.h"
#include "state/StaticChecks.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
void* counted(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return counted(n);
}
void* operator new[](std::size_t n) {
    return counted(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace zv;

namespace {

constexpr double kFrame = 1.0 / 60;

// The HUD counts the wave ends since the play began; the wave number is one more.
int waveNumber(UIHandler& hud) {
    const std::string& text = hud.waveCountText->text();
    auto colon = text.find(':');
    return colon == std::string::npos ? 1 : std::stoi(text.substr(colon + 1)) + 1;
}

void BM_PlayAtWave20(benchmark::State& state) {
    engine::Engine engine{engine::Backend{}};
    app::installGameHooks();
    StaticChecks::currentLevel = StaticChecks::HighestUnlockedLevel = 1;
    registerGameScenes();
    engine.boot("Level1");
    engine.frame(kFrame);
    // A goal out of reach, so that the play goes on for as long as we measure.
    StaticChecks::currentKillCountToFinish = 1 << 30;
    engine.press("PlayBtnFunc");
    engine.frame(kFrame);
    engine.frame(kFrame);

    GameplayManager& gm = *GameplayManager::_instance();
    UIHandler& hud = *UIHandler::_instance();
    auto& bot = app::gameHooks().autoplay;
    const bool withBot = state.range(0) != 0;
    auto step = [&] {
        if (withBot) bot(engine);
        engine.frame(kFrame);
        // The dragon does not die in this play: its lives are topped up every frame.
        hud.ResetPlayerLivesFunc();
    };
    for (int i = 0; i < 2; ++i) {
        instantiate(gm.PlrBltPower, gm.mainPlayerDragon->position());
        for (int f = 0; f < 5; ++f) step();
    }
    while (waveNumber(hud) < 20) step();

    gAllocations = 0;
    gCounting = true;
    for (auto _ : state) step();
    gCounting = false;
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load()) / static_cast<double>(state.iterations());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(engine.liveObjectCount());
    state.counters["wave"] = waveNumber(hud);
}

}  // namespace

// Argument 1: with the bot steering; 0: without it (the dragon rests at the bottom).
BENCHMARK(BM_PlayAtWave20)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(20000);
