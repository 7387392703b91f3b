// zarvella: the game in a window, or with --headless on a virtual clock.

#include <cstdio>
#include <iostream>

#include "app/autoplay.h"
#include "app/options.h"
#include "app/runner.h"

#if __has_include("backends/desktop/desktop_app.h")
#include "backends/common/analytics_file.h"
#include "backends/common/paths.h"
#include "backends/common/settings_source.h"
#include "backends/common/sqlite_store.h"
#include "backends/desktop/desktop_app.h"
#include "scenes/scenes.h"
#define ZV_HAS_DESKTOP 1
#else
#define ZV_HAS_DESKTOP 0
#endif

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
    if (options->headless) return app::runHeadless(*options);
#if ZV_HAS_DESKTOP
    const std::filesystem::path storePath =
        options->store ? std::filesystem::path(*options->store) : SqliteStore::defaultPath();
    SqliteStore store(storePath);
    for (auto& [key, value] : options->sets) store.set(key, value);
    settings::installSettings(options->settings);
    AnalyticsFile analytics(storePath.parent_path() / "analytics.jsonl");
    return desktop::runDesktop(*options, store, &analytics, registerGameScenes);
#else
    std::cerr << "zarvella: this build has no window; run it with --headless\n";
    return 1;
#endif
}
