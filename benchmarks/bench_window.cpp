// What a frame of the window costs SDL's software renderer in processor time, which draws the
// window where OpenGL would run on the processor: the real game on the virtual clock, taken to one
// of its screens, and each frame of the second that follows drawn into a 1920×1080 or 1280×720
// output as the window draws it (still art kept), presenting aside.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/options.h"
#include "app/runner.h"
#include "backends/sdl/renderer_sdl.h"
#include "engine/engine.h"

namespace {

using namespace zv;

struct Screen {
    const char* name;
    const char* script;  // takes the game there by `at` seconds
    double at;
};

const Screen kScreens[] = {
    {"menu", "", 3},
    {"play", "1.5 press PlayBtnFunc\n2 touch down\n2.5 touch up\n", 9},
    {"end", "1.5 press PlayBtnFunc\n3 key W\n", 6},
    {"map", "1.5 press LevelsShowBtnFunc\n", 3},
    {"skins", "1.5 press skinBtn\n", 3},
};

// The processor time this thread has taken: what drawing costs, however busy the machine.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_SoftwareWindowFrame(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    const int width = int(state.range(1)), height = width * 9 / 16;
    state.SetLabel(std::string(screen.name) + " " + std::to_string(width) + "x" +
                   std::to_string(height));
    // The run's store, analytics and script, gone afterwards.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zv_bench_window_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "script.txt";
    std::ofstream(script) << screen.script;
    constexpr int kFrames = 60;
    app::RunOptions options;
    options.headless = true;
    options.commandFile = script.string();
    options.store = (dir / "progress.db").string();
    options.seconds = screen.at + double(kFrames + 1) / 60;
    for (int k = 0; k < kFrames; ++k)
        options.screenshots.push_back({screen.at + double(k) / 60, "frame"});

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    double drawn = 0;
    long frames = 0;
    for (auto _ : state) {
        // Each run starts from a first launch.
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path() != script) std::filesystem::remove_all(entry.path());
        desktop::Renderer renderer(sdl);
        renderer.keepStillArt(true);
        renderer.drawsInto([surface] { return surface; });
        engine::DrawList list;
        drawn = 0;
        frames = 0;
        app::runHeadless(options, [&](engine::Engine& engine, const std::string&, std::string*) {
            list.clear();
            engine.buildDrawList(list);
            const double start = threadSeconds();
            renderer.draw(list, engine.font());
            drawn += threadSeconds() - start;
            ++frames;
            return true;
        });
        state.SetIterationTime(frames ? drawn / double(frames) : 0);
    }
    state.counters["frames"] = double(frames);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SoftwareWindowFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1920, 1280}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
