#pragma once
// The one start of the game, whichever face it wears (the window, the headless runner,
// the browser): the store with the command line's starting values, the settings, the
// analytics file, the trace, the engine on the backend's own faces, what went wrong
// before it existed, the art, the game's state record and the first scene. A backend
// adds only its face, between makeEngine() and boot().

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/options.h"
#include "backends/common/analytics_file.h"
#include "backends/common/settings_source.h"
#include "backends/common/sqlite_store.h"
#include "engine/engine.h"
#include "engine/font.h"

namespace zv::app {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// What to tell the player when the font cannot be used; names the package and the setting.
std::string missingFontMessage(const std::string& path, const std::string& why);

// The seams a backend brings itself; the start-up brings the store, the settings and
// analytics.
struct Faces {
    engine::AudioDevice* audio = nullptr;
    engine::DeviceServices* device = nullptr;
    engine::AdPlugin* ads = nullptr;
};

class Startup {
  public:
    // Settings come from `--option` and `settingsFile`.
    explicit Startup(const RunOptions& options,
                     std::filesystem::path settingsFile = settings::defaultFile());

    // Sends the trace where `--trace` says (`-` = standard output); false, with the
    // reason, when that file cannot be written.
    bool openTrace(std::string* why);
    // Opens the store (`--store`, else the player's own) with the values of `--set`.
    void openStore();
    // The font the "font" setting names (DejaVu Sans Bold by default); null, with what
    // to tell the player, when it cannot be used.
    std::shared_ptr<const engine::Font> loadFont(std::string* message);

    // The engine on `faces`, with the trace attached, the internet check's timeout set
    // and the reports made before it existed in its log.
    engine::Engine& makeEngine(const Faces& faces);
    // Makes the art, registers the game's scenes, adds the game's state to the state
    // records and boots the first scene.
    void boot();

    // Ends the engine before the faces it was made on go.
    void closeEngine() { engine_.reset(); }

    engine::Engine& engine() { return *engine_; }
    SqliteStore& store() { return *store_; }
    // Where the trace goes, or null.
    std::ostream* trace() const { return trace_; }

  private:
    const RunOptions& options_;
    std::filesystem::path storePath_;
    settings::FileSettings settings_;
    std::optional<SqliteStore> store_;
    std::optional<AnalyticsFile> analytics_;
    std::ofstream traceFile_;
    std::ostream* trace_ = nullptr;
    std::optional<engine::Engine> engine_;
};

}  // namespace zv::app
