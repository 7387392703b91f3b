// zarvella: the game in a window, or with --headless on a virtual clock.

#include <cstdio>
#include <iostream>

#include "app/autoplay.h"
#include "app/hooks.h"
#include "app/options.h"
#include "app/runner.h"

#include "backends/common/analytics_file.h"
#include "backends/common/paths.h"
#include "backends/common/settings_source.h"
#include "backends/common/sqlite_store.h"
#include "backends/desktop/desktop_app.h"
#include "scenes/scenes.h"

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
    app::installGameHooks();
    if (options->headless) return app::runHeadless(*options);
    const std::filesystem::path storePath =
        options->store ? std::filesystem::path(*options->store) : SqliteStore::defaultPath();
    SqliteStore store(storePath);
    for (auto& [key, value] : options->sets) store.set(key, value);
    settings::installSettings(options->settings);
    AnalyticsFile analytics(storePath.parent_path() / "analytics.jsonl");
    std::function<void(engine::Engine&)> bot;
    if (options->autoplay) bot = app::gameHooks().autoplay;
    return desktop::runDesktop(*options, store, &analytics, registerGameScenes, bot);
}
