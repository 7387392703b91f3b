// zarvella: the game in a window, or with --headless on a virtual clock.

#include <cstdio>
#include <iostream>

#include "app/autoplay.h"
#include "app/hooks.h"
#include "app/options.h"
#include "app/runner.h"
#include "app/startup.h"
#include "backends/desktop/desktop_app.h"
#include "backends/desktop/screenshot.h"

namespace {

int runWindow(const zv::app::RunOptions& options) {
    using namespace zv;
    app::Startup startup(options);
    if (std::string why; !startup.openTrace(&why))
        std::cerr << "cannot write the trace to " << *options.trace << "\n";
    startup.openStore();
    std::string message;
    std::shared_ptr<const engine::Font> font = startup.loadFont(&message);
    if (!font) {
        std::cerr << message << "\n";
        return 2;
    }
    desktop::WindowOptions window;
    window.fullscreen = options.fullscreen;
    window.adsReady = options.adsReady;
    window.seconds = options.seconds;
    for (const app::Screenshot& shot : options.screenshots)
        window.screenshots.push_back({shot.atSeconds, shot.path});
    desktop::WindowGame game;
    game.makeEngine = [&](engine::AudioDevice& audio, engine::DeviceServices& device,
                          engine::AdPlugin& ads) -> engine::Engine& {
        return startup.makeEngine({&audio, &device, &ads});
    };
    game.boot = [&] { startup.boot(); };
    game.end = [&] { startup.closeEngine(); };
    if (options.autoplay) game.beforeFrame = app::gameHooks().autoplay;
    return desktop::runDesktop(window, font, game);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zv;
    std::string error;
    auto options = app::parseOptions(argc, argv, &error);
    if (!options) {
        std::cerr << "zarvella: " << error << "\n\n" << app::usage();
        return 2;
    }
    if (options->help) {
        std::cout << app::usage();
        return 0;
    }
    app::installGameHooks();
    if (options->headless) return app::runHeadless(*options, desktop::renderToPng);
    return runWindow(*options);
}
