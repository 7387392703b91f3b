// zarvella: the game in a window, or with --headless on a virtual clock.

#include <cstdio>
#include <iostream>

#include "app/autoplay.h"
#include "app/hooks.h"
#include "app/options.h"
#include "app/recording.h"
#include "app/runner.h"
#include "app/startup.h"
#include "app/transfer.h"
#include "app/window.h"
#include "assets/assets.h"
#include "backends/sdl/screenshot.h"
#include "backends/sdl/window_loop.h"

namespace {

int runWindow(const zv::app::RunOptions& options) {
    using namespace zv;
    // A start that is refused leaves nothing behind: the display is asked for before any art,
    // progress file or recording is made.
    if (!desktop::displayReady()) return desktop::kRefusedStart;
    if (auto unwritable = app::unwritableScreenshot(options)) {
        std::cerr << "zarvella: " << *unwritable << "\n";
        return desktop::kRefusedStart;
    }
    app::Startup startup(options);
    if (std::string why; !startup.openTrace(&why)) std::cerr << "zarvella: " << why << "\n";
    startup.openStore();
    std::string message;
    std::shared_ptr<const engine::Font> font = startup.loadFont(&message);
    if (!font) {
        // Whoever started the game from a launcher sees no standard error.
        std::cerr << message << "\n";
        desktop::tellCannotStart(message);
        return desktop::kRefusedStart;
    }
    // Every play in the window is recorded, so that whatever befell it can be played again.
    std::unique_ptr<app::Recording> recording = app::recordWindowPlay(options, startup);
    app::StartedGame game(
        startup,
        {.player = options.autoplay
                       ? [bot = options.bot](
                             engine::Engine& engine) { app::gameHooks().autoplay(engine, bot); }
                       : std::function<void(engine::Engine&)>(),
         .recording = recording.get()});
    desktop::WindowOptions window = app::windowOptions(options);
    window.icon = assets::appIcon(64);
    return desktop::runWindow(window, font, game);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zv;
    std::string error;
    auto options = app::parseOptions(argc, argv, &error);
    if (!options) {
        std::cerr << "zarvella: " << error
                  << "\nUsage: zarvella [options]; zarvella --help lists them.\n";
        return 2;
    }
    if (options->help) {
        std::cout << app::usage();
        return 0;
    }
    if (options->version) {
        std::cout << app::versionLine();
        return 0;
    }
    if (options->exportProgress) return app::exportProgress(*options);
    if (options->importProgress) return app::importProgress(*options);
    app::installGameHooks();
    if (options->headless) return app::runHeadless(*options, desktop::renderToPng);
    return runWindow(*options);
}
