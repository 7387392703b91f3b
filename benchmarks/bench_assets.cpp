// Start-up art and sound must be ready in under 150 ms in a release build; makeAll() is that
// sum of these generators (it runs once, so each generator is measured on its own).

#include <benchmark/benchmark.h>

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

}  // namespace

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
