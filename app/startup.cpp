#include "app/startup.h"

#include <iostream>

#include "app/game_state.h"
#include "assets/assets.h"
#include "backends/common/report.h"
#include "scenes/scenes.h"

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
      settings_(options.settings, std::move(settingsFile)) {}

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

void Startup::openStore() {
    store_.emplace(storePath_);
    // Values given on the command line are the starting state, not moves of the game,
    // so they are stored directly and not traced as "store" events.
    for (auto& [key, value] : options_.sets) store_->set(key, value);
    std::filesystem::path dataDir = storePath_.parent_path();
    if (dataDir.empty()) dataDir = ".";
    analytics_.emplace(dataDir / "analytics.jsonl");
}

std::shared_ptr<const engine::Font> Startup::loadFont(std::string* message) {
    const std::string path = settings_.text("font", kDefaultFontPath);
    std::string why;
    if (std::shared_ptr<const engine::Font> font = engine::Font::fromFile(path, &why)) return font;
    if (path != kDefaultFontPath) {
        std::string ignored;
        if (std::shared_ptr<const engine::Font> font =
                engine::Font::fromFile(kDefaultFontPath, &ignored)) {
            backend::report(why + "; the game uses " + kDefaultFontPath + " instead");
            return font;
        }
    }
    *message = missingFontMessage(path, why);
    return nullptr;
}

engine::Engine& Startup::makeEngine(const Faces& faces) {
    engine::Backend backend;
    backend.audio = faces.audio;
    backend.device = faces.device;
    backend.store = &*store_;
    backend.ads = faces.ads;
    backend.analytics = &*analytics_;
    backend.settings = &settings_;
    engine_.emplace(backend, engine::EngineOptions{.seed = options_.seed});
    engine::Engine& engine = *engine_;
    engine.trace().setOutput(trace_);
    engine.setProbeTimeout(settings_.number("probeTimeout", 3, 0.1, 30));
    // What went wrong before the engine existed (a damaged store, say) belongs in its log too.
    for (const std::string& line : backend::takeEarlyReports())
        engine.trace().event("log", [&](engine::JsonObject& o) { o.add("line", line); });
    return engine;
}

void Startup::boot() {
    // The layouts look their clips and textures up by name, so the art exists before boot.
    assets::makeAll();
    const std::string firstScene = registerGameScenes();
    installGameStateWriter(*engine_);
    engine_->boot(firstScene);
}

}  // namespace zv::app
