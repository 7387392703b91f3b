// Start-up art and sound must be ready in under 150 ms in a release build; makeAll() is that
// sum of these generators (it runs once, so each generator is measured on its own).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "assets/generate.h"

namespace {

template <auto Make>
void generate(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Make());
}

void allAssets(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(zv::assets::makeSprites());
        benchmark::DoNotOptimize(zv::assets::makeBackdrops());
        benchmark::DoNotOptimize(zv::assets::makeInterfaceArt());
        benchmark::DoNotOptimize(zv::assets::makeSounds());
        benchmark::DoNotOptimize(zv::assets::makeMusic());
    }
}

// The songs as a page makes them, a slice between two frames: the time is the whole making,
// the counter the longest slice (a frame that takes it is that much longer).
void songSlices(benchmark::State& state) {
    double longest = 0;
    for (auto _ : state) {
        for (auto& recipe : zv::assets::musicRecipes()) {
            auto making = recipe.begin();
            for (bool more = true; more;) {
                const auto start = std::chrono::steady_clock::now();
                more = making->more();
                const std::chrono::duration<double, std::milli> took =
                    std::chrono::steady_clock::now() - start;
                longest = std::max(longest, took.count());
            }
            benchmark::DoNotOptimize(making->take());
        }
    }
    state.counters["longest slice ms"] = longest;
}

}  // namespace

BENCHMARK(songSlices)->Name("assets/music in slices")->Unit(benchmark::kMillisecond);
BENCHMARK(generate<zv::assets::makeSprites>)->Name("assets/sprites")->Unit(benchmark::kMillisecond);
BENCHMARK(generate<zv::assets::makeBackdrops>)
    ->Name("assets/backdrops")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(generate<zv::assets::makeInterfaceArt>)
    ->Name("assets/interface")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(generate<zv::assets::makeSounds>)->Name("assets/sounds")->Unit(benchmark::kMillisecond);
BENCHMARK(generate<zv::assets::makeMusic>)->Name("assets/music")->Unit(benchmark::kMillisecond);
BENCHMARK(allAssets)->Name("assets/all (budget 150 ms)")->Unit(benchmark::kMillisecond);
