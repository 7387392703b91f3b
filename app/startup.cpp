#include "app/startup.h"

#include <chrono>
#include <iostream>
#include <map>
#include <thread>
#include <utility>

#include "app/recording.h"
#include "app/state_record.h"
#include "assets/assets.h"
#include "backends/common/paths.h"
#include "backends/common/report.h"
#include "platform/scenes.h"
#include "scenes/scenes.h"
#include "state/SavedKeys.h"

namespace zv::app {

std::string missingFontMessage(const std::string& path, const std::string& why) {
    const std::string problem = why.find(path) != std::string::npos ? why : path + ": " + why;
    return "Zarvella cannot start without its font: " + problem +
           ".\nInstall the Debian package fonts-dejavu-core (sudo apt-get install "
           "fonts-dejavu-core) for DejaVu Sans Bold, or point the setting \"font\" at another "
           "TrueType file: run with --option font=PATH, or put font=PATH in settings.ini.";
}

Startup::Startup(const RunOptions& options, std::filesystem::path settingsFile)
    : options_(options),
      storePath_(options.store ? std::filesystem::path(*options.store)
                               : SqliteStore::defaultPath()),
      settings_(options.settings, std::move(settingsFile)) {
    // The art is drawn once and read back at later starts, where there is a cache. What goes
    // wrong with the file is told on standard error only: it changes nothing the game does.
    if (const std::filesystem::path cache = paths::cacheDirectory(); !cache.empty())
        assets::keepArtIn(cache / "art.bin", [](const std::string& line) {
            std::cerr << "zarvella: " << line << "\n";
        });
}

bool Startup::openTrace(std::string* why) {
    if (!options_.trace) return true;
    if (*options_.trace == "-") {
        trace_ = &std::cout;
        return true;
    }
    traceFile_.open(*options_.trace, std::ios::trunc);
    if (!traceFile_) {
        *why = "--trace: cannot write " + *options_.trace;
        return false;
    }
    trace_ = &traceFile_;
    return true;
}

void Startup::openStore(SqliteStore::Making making, std::function<void()> opened,
                        SqliteStore::Journal journal) {
    // The player's own progress is never a headless run's: without --store the run keeps
    // its values in memory and writes no analytics.
    if (options_.headless && !options_.store) {
        backend::report("no --store: this run's progress is kept in memory only");
        for (auto& [key, value] : options_.sets) memory_.set(key, value);
        return;
    }
    store_.emplace(storePath_, making, SavedKeys::isSavedKey, journal);
    // Values given on the command line are the starting state, not moves of the game,
    // so they are stored directly and not traced as "store" events.
    for (auto& [key, value] : options_.sets) store_->set(key, value);
    std::filesystem::path dataDir = storePath_.parent_path();
    if (dataDir.empty()) dataDir = ".";
    analytics_.emplace(dataDir / "analytics.jsonl");
    if (store_->openingLeft())
        storeOpened_ = std::move(opened);
    else if (opened)
        opened();
}

std::vector<std::pair<std::string, std::int32_t>> Startup::storedValues() const {
    if (store_) return {store_->values().begin(), store_->values().end()};
    // The values of --set, the last of a key holding, as the memory store has them.
    std::map<std::string, std::int32_t> sets;
    for (auto& [key, value] : options_.sets) sets[key] = value;
    return {sets.begin(), sets.end()};
}

std::shared_ptr<const engine::Font> Startup::loadFont(std::string* message) {
    const std::string path = settings_.text("font", kDefaultFontPath);
    // The glyphs DejaVu lacks (Japanese) come from a second font, read when first needed.
    auto withFallback = [this](std::unique_ptr<engine::Font> font) {
        font->addFallback(settings_.text("fallbackFont", kDefaultFallbackFontPath),
                          [](const std::string& line) { backend::report(line); });
        return std::shared_ptr<const engine::Font>(std::move(font));
    };
    std::string why;
    if (std::unique_ptr<engine::Font> font = engine::Font::fromFile(path, &why))
        return withFallback(std::move(font));
    if (path != kDefaultFontPath) {
        std::string ignored;
        if (std::unique_ptr<engine::Font> font =
                engine::Font::fromFile(kDefaultFontPath, &ignored)) {
            backend::report(why + "; the game uses " + kDefaultFontPath + " instead");
            return withFallback(std::move(font));
        }
    }
    *message = missingFontMessage(path, why);
    return nullptr;
}

engine::Engine& Startup::makeEngine(const Game::Devices& devices, engine::SettingsSource* settings,
                                    engine::StoreBackend* store) {
    engine::Backend backend;
    backend.audio = devices.audio;
    backend.device = devices.device;
    backend.store = store ? store : &storeBackend();
    backend.ads = devices.ads;
    backend.analytics = analytics_ ? &*analytics_ : nullptr;
    backend.settings = settings ? settings : &settings_;
    engine_.emplace(backend, engine::EngineOptions{.seed = options_.seed});
    engine::Engine& engine = *engine_;
    engine.trace().setOutput(trace_);
    engine.setProbeTimeout(backend.settings->number("probeTimeout", 3, 0.1, 30));
    // What went wrong before the engine existed (a damaged store, say) belongs in its log too.
    for (const std::string& line : backend::takeEarlyReports())
        engine.trace().event("log", [&](engine::JsonObject& o) { o.add("line", line); });
    return engine;
}

void Startup::boot(Art art) {
    // The layouts look their clips and textures up by name, so the art exists before boot
    // (made in slices, it is finished by the first look-up).
    if (art == Art::InSlices)
        assets::makeAllInSlices();
    else
        assets::makeAll();
    firstScene_ = registerGameScenes();
    installGameStateWriter(*engine_);
    engine_->boot(firstScene_);
}

void Startup::makeSoundsAhead(assets::MadeAhead::Threads threads) {
    // Without a device nothing is ever played: the clips would be made for nobody. (A clip is
    // still made on its first use, should anything ask for one.)
    if (engine::AudioDevice* audio = engine_ ? engine_->backend().audio : nullptr;
        audio && !audio->heard())
        return;
    ahead_.startSounds(threads);
}

void Startup::makeAheadFrame() {
    if (ahead_.onOwnThread()) return;
    // The first frame is drawn before anything is made: the page shows itself at once.
    if (aheadFrames_++ == 0) return;
    // A store file left for later is the next frame's only work: with art made as well, that
    // frame could last longer than the clock counts in full.
    if (store_ && store_->openNow()) {
        if (storeOpened_) std::exchange(storeOpened_, {})();
        return;
    }
    ahead_.frame(SceneManager::activeSceneName() == firstScene_, engine_->backend().audio);
}

void Startup::closeEngine() {
    ahead_.stop();
    engine_.reset();
}

std::size_t Startup::unsavedProgress() {
    if (!store_) return 0;
    // A run that could never write keeps its changes in memory; they will not reach the file.
    if (store_->inMemory()) return store_->unsaved();
    // The store tries again at its own pace; leaving waits for it as long as a save would.
    constexpr auto kLastChance = std::chrono::seconds(2);
    const auto until = std::chrono::steady_clock::now() + kLastChance;
    while (store_->unsaved() > 0 && std::chrono::steady_clock::now() < until) {
        store_->retry();
        if (store_->unsaved() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return store_->unsaved();
}

Startup::~Startup() {
    ahead_.stop();
}

StartedGame::StartedGame(Startup& startup, Ways ways)
    : startup_(startup),
      ways_(std::move(ways)),
      progress_(ways_.store ? ways_.store : &startup.storeBackend()),
      settings_(ways_.recording  ? ways_.recording->settings(&startup.settings())
                : ways_.settings ? ways_.settings
                                 : &startup.settings()) {}

engine::Engine& StartedGame::make(const Devices& devices) {
    Recording* recording = ways_.recording;
    if (!recording) {
        engine_ = &startup_.makeEngine(devices, settings_, ways_.store);
        return *engine_;
    }
    engine_ = &startup_.makeEngine(
        {recording->audio(devices.audio), recording->device(devices.device), devices.ads},
        settings_, recording->store(progress_));
    recording->attach(*engine_);
    return *engine_;
}

void StartedGame::boot() {
    if (ways_.recording) ways_.recording->boot();
    startup_.boot(ways_.threads ? Startup::Art::AtOnce : Startup::Art::InSlices);
    if (!ways_.heard) return;
    startup_.makeSoundsAhead(ways_.threads ? assets::MadeAhead::Threads::Own
                                           : assets::MadeAhead::Threads::None);
}

void StartedGame::frame(double dt, const std::function<bool()>& input) {
    if (ways_.recording) ways_.recording->frame(dt);
    engine_->frame(dt, [&] {
        if (!input() || (!ways_.player && ways_.threads)) return;
        if (ways_.recording) ways_.recording->input(WindowInput::of(WindowInput::Kind::Bot), true);
        // Without a thread to make them on, the art and the sounds are made between frames.
        if (!ways_.threads) startup_.makeAheadFrame();
        if (ways_.player) ways_.player(*engine_);
    });
}

PlayRecorder* StartedGame::recorder() {
    return ways_.recording;
}

void StartedGame::end() {
    if (!engine_) return;
    if (ways_.recording) ways_.recording->finish();
    startup_.closeEngine();
    engine_ = nullptr;
}

}  // namespace zv::app
