// Start-up: the headless game from a fresh process to its first frame (the program itself,
// started as a user or a test would), and the worst frame of the boot up to and just past the
// menu, when the menu's scene is built.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "app/autoplay.h"
#include "app/startup.h"
#include "assets/assets.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/font.h"
#include "scenes/scenes.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// ZV_BENCH_GAME names another build of the game to compare with (an older one, say).
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    const char* other = std::getenv("ZV_BENCH_GAME");
    std::string path = other && other[0] ? other : ZV_GAME_PROGRAM;
    char* program = path.data();
    char headless[] = "--headless", seconds[] = "--seconds", oneFrame[] = "0.017";
    char* argv[] = {program, headless, seconds, oneFrame, nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program, &quiet, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the game");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
}

// The boot's frames on the virtual clock until just after the menu's scene has loaded, each
// with its draw list as the window builds it (texts laid out in the font); the counters are
// the longest frame's wall time over all runs (the first bakes the font's glyphs) and the
// menu's first frame's.
void BM_BootWorstFrame(benchmark::State& state) {
    zv::assets::makeAll();
    std::string why;
    std::shared_ptr<const zv::engine::Font> font =
        zv::engine::Font::fromFile(zv::app::kDefaultFontPath, &why);
    if (!font) {
        state.SkipWithError(why.c_str());
        return;
    }
    double worst = 0, menuFrame = 0;
    zv::engine::DrawList list;
    for (auto _ : state) {
        zv::engine::Engine engine{zv::engine::Backend{}};
        engine.setFont(font);
        zv::app::installGameHooks();
        engine.boot(zv::registerGameScenes());
        menuFrame = 0;
        for (int f = 0; f < 90; ++f) {
            const auto begin = Clock::now();
            engine.frame(1.0 / 60);
            list.clear();
            engine.buildDrawList(list);
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            worst = std::max(worst, ms);
            if (f == 61) menuFrame = ms;
        }
        if (engine.liveObjectCount() < 500) state.SkipWithError("the menu did not load");
    }
    state.counters["worst_ms"] = worst;
    state.counters["menu_frame_ms"] = menuFrame;
}

}  // namespace

BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_BootWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
