#pragma once
// The one start of the game, whichever way it runs (the window, the headless runner,
// the browser): the store with the command line's starting values, the settings, the
// analytics file, the trace, the engine on the backend's own devices, what went wrong
// before it existed, the art, the game's state record and the first scene. Whoever runs
// the game drives it through one door, the StartedGame below.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "assets/made_ahead.h"
#include "backends/common/analytics_file.h"
#include "backends/common/game.h"
#include "backends/common/settings_source.h"
#include "backends/common/sqlite_store.h"
#include "backends/headless/memory_store.h"
#include "engine/engine.h"
#include "engine/font.h"

namespace zv::app {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Japanese: VL PGothic (Debian's fonts-vlgothic), the setting "fallbackFont" names another.
constexpr const char* kDefaultFallbackFontPath =
    "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";

// What to tell the player when the font cannot be used; names the package and the setting.
std::string missingFontMessage(const std::string& path, const std::string& why);

class Startup {
  public:
    // Settings come from `--option` and `settingsFile`.
    explicit Startup(const RunOptions& options,
                     std::filesystem::path settingsFile = settings::defaultFile());

    // Sends the trace where `--trace` says (`-` = standard output); false, with the
    // reason, when that file cannot be written.
    bool openTrace(std::string* why);
    // Opens the store (`--store`, else the player's own; headless, one in memory) with the
    // values of `--set`. A file that does not exist yet is made as `making` says; left for
    // later, it is the work of the first frame after the first (makeAheadFrame()). `opened`
    // hears when the file is open.
    void openStore(SqliteStore::Making making = SqliteStore::Making::AtOnce,
                   std::function<void()> opened = {},
                   SqliteStore::Journal journal = SqliteStore::Journal::Wal);
    // The font the "font" setting names (DejaVu Sans Bold by default); null, with what
    // to tell the player, when it cannot be used.
    std::shared_ptr<const engine::Font> loadFont(std::string* message);

    // The engine on the devices the place brings (and `settings` and `store`, when set, in
    // place of the start-up's own: a recording's or a replay's), with the trace attached, the
    // internet check's timeout set and the reports made before it existed in its log.
    engine::Engine& makeEngine(const Game::Devices& devices,
                               engine::SettingsSource* settings = nullptr,
                               engine::StoreBackend* store = nullptr);
    // How the art is made at boot: at once, or left to makeAheadFrame() a texture at a time.
    enum class Art { AtOnce, InSlices };
    // Makes the art, registers the game's scenes, adds the game's state to the state
    // records and boots the first scene.
    void boot(Art art = Art::AtOnce);

    // For a game that is heard: makes the sounds not made yet while the game runs, the menu's
    // music first, on a thread of its own where there are threads (assets::MadeAhead).
    void makeSoundsAhead(assets::MadeAhead::Threads threads = assets::MadeAhead::Threads::Own);
    // Without a thread, each frame after the first spends some milliseconds on what is left
    // (a store file left for later first, then the art and the sounds).
    void makeAheadFrame();

    // Ends the engine before the devices it was made on go.
    void closeEngine();
    // How many of this run's changes to the progress file are still not on it once the
    // engine is closed, after the store has had a last chance to save them (another writer's
    // lock may be about to go); 0 for a run without a file.
    std::size_t unsavedProgress();
    ~Startup();

    engine::Engine& engine() { return *engine_; }
    SqliteStore& store() { return *store_; }
    // The store the engine gets when no device brings one: the file's, or a headless run's
    // memory.
    engine::StoreBackend& storeBackend() {
        return store_ ? static_cast<engine::StoreBackend&>(*store_) : memory_;
    }
    engine::SettingsSource& settings() { return settings_; }
    // Every stored value, once the store is open.
    std::vector<std::pair<std::string, std::int32_t>> storedValues() const;
    // Where the trace goes, or null.
    std::ostream* trace() const { return trace_; }
    // Sends the engine's trace through `out` instead (a recording passes it on).
    void routeTrace(std::ostream* out) { trace_ = out; }

  private:
    const RunOptions& options_;
    std::filesystem::path storePath_;
    settings::FileSettings settings_;
    std::optional<SqliteStore> store_;
    headless::MemoryStore memory_;  // a headless run's store without --store
    std::optional<AnalyticsFile> analytics_;
    std::ofstream traceFile_;
    std::ostream* trace_ = nullptr;
    std::optional<engine::Engine> engine_;
    std::string firstScene_;
    std::function<void()> storeOpened_;  // told when a file left for later is open
    assets::MadeAhead ahead_;
    int aheadFrames_ = 0;
};

class Recording;

// The game a start-up has readied, as the window, the page, the headless runner and the window
// tests drive it: the engine on the place's devices (through a recording's when the play is
// recorded), the boot, each frame with whoever plays from inside it, and the end.
class StartedGame final : public Game {
  public:
    struct Ways {
        // Plays in each frame after the place's input while no video covers the screen (the
        // bot, a test's steps).
        std::function<void(engine::Engine&)> player;
        // When set, hears every frame and input of the play, to record it.
        Recording* recording = nullptr;
        // The store the engine writes to in place of the start-up's own (the page's, whose
        // writes count as saved once they are in IndexedDB; a replay's), and the settings it
        // reads in place of the start-up's (a replay's).
        engine::StoreBackend* store = nullptr;
        engine::SettingsSource* settings = nullptr;
        // A game that is heard makes its sounds while it runs, not before its first frame; a
        // headless run makes each when it is first played.
        bool heard = true;
        // Where there are no threads (the page), the first frame comes before the art, and the
        // art and the sounds are made between frames.
        bool threads = true;
    };

    StartedGame(Startup& startup, Ways ways);

    engine::Engine& make(const Devices& devices) override;
    void boot() override;
    void frame(double dt, const std::function<bool()>& input) override;
    void end() override;
    PlayRecorder* recorder() override;
    const engine::StoreBackend* progress() const override { return progress_; }
    engine::SettingsSource* settings() override { return settings_; }

  private:
    Startup& startup_;
    Ways ways_;
    engine::StoreBackend* progress_;
    engine::SettingsSource* settings_;
    engine::Engine* engine_ = nullptr;
};

}  // namespace zv::app
