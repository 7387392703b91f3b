#pragma once
// Recording a play, and playing a recording back. A recording sits between the game and
// the outside world: it passes every call on and writes down each input and each answer
// (app/replay_file.h); its replaying counterparts give the game the same inputs and answers
// again, so that the replay's trace is the recorded run's, line for line.

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/replay_file.h"
#include "backends/common/window_input.h"
#include "engine/backend.h"
#include "engine/engine.h"

namespace zv::app {

// A new file for a recording in `dir`, after removing the oldest recordings there so that
// with it `kKeptReplays` remain; empty, with the reason, when the folder cannot be used.
std::filesystem::path newReplayFile(const std::filesystem::path& dir, std::string* why);

class Startup;

class Recording final : public PlayRecorder {
  public:
    // Records into `path`; check ok(). `trace` is where the run's trace goes, or null.
    Recording(const std::filesystem::path& path, const ReplayStart& start, std::ostream* trace);
    ~Recording() override;
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Writes where the play begins, with every stored value at its start.
    void startWith(std::vector<std::pair<std::string, std::int32_t>> store);
    // False once the file could not be written (or made); failure() says why.
    bool ok() const;
    const std::string& failure() const;
    const std::filesystem::path& path() const { return path_; }
    // The stream to give the trace instead of the run's own, so that the recording sees
    // which lines the outside writes; null when the run has no trace.
    std::ostream* trace() { return tee_ ? &teeStream_ : nullptr; }

    // The outside world as the game should see it: the same, with every answer written down.
    engine::DeviceServices* device(engine::DeviceServices* inner);
    engine::AudioDevice* audio(engine::AudioDevice* inner);
    engine::SettingsSource* settings(engine::SettingsSource* inner);
    engine::StoreBackend* store(engine::StoreBackend* inner);
    // The engine whose live objects check the replay now and then.
    void attach(engine::Engine& engine) { engine_ = &engine; }

    // Until the first scene boots, whatever is traced is the outside's.
    void boot();
    // The play is over.
    void finish();

    void frame(double dt) override;
    void input(const WindowInput& input, bool inFrame) override;
    void windowSpeaks(bool begins) override;
    // The headless runner's own input: a script command, or the monkey's with its script
    // line as traced; the bot's watched video.
    void command(const Command& command, std::string monkeyLine = {});
    void watched();

    // Used by the faces: `call` runs with the lines it traces held, then `answer` is
    // written, then those lines.
    template <class Call, class Answer>
    auto ask(Call call, Answer answer) {
        // What the outside asks itself meanwhile (the device reading a setting) is its own.
        if (held_) return call();
        held_.emplace();
        auto result = call();
        std::vector<std::string> lines = std::move(*held_);
        held_.reset();
        ReplayEntry entry;
        answer(result, entry);
        write(entry);
        for (std::string& line : lines) outside(std::move(line));
        return result;
    }
    void voices(const engine::AudioStats& stats);
    void unsaved(std::size_t count);

  private:
    class Writer;
    class Tee;
    class Device;
    class Audio;
    class Settings;
    class Store;

    void write(const ReplayEntry& entry);
    void flushFile();
    void outside(std::string line);
    void traced(std::string line);

    std::filesystem::path path_;
    ReplayStart start_;
    std::unique_ptr<Writer> file_;
    std::unique_ptr<Tee> tee_;
    std::ostream teeStream_{nullptr};
    int speaking_ = 1;  // the start-up speaks until the boot
    // The lines traced inside the outside's call being answered.
    std::optional<std::vector<std::string>> held_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Store> store_;
    engine::Engine* engine_ = nullptr;
    std::int64_t lastUnsaved_ = 0, sameUnsaved_ = 0;
    std::int64_t frames_ = 0;
    engine::AudioStats lastVoices_;
    std::int64_t sameVoices_ = 0;
    bool finished_ = false;
};

// The recording of a play in the window: into --record FILE, else a new file in the data
// directory's replays folder. Null, said in the log, when it cannot be written.
std::unique_ptr<Recording> recordWindowPlay(const RunOptions& options, Startup& startup);

// Gives a recording back, entry by entry, as the game asks. When the game asks for
// something the recording does not hold next, the replay has gone another way than the
// recorded run: that is kept as the first divergence and the faces answer as a headless
// run would from then on.
class ReplayCursor {
  public:
    ReplayCursor(const Replay& replay, std::ostream* trace) : replay_(replay), trace_(trace) {}

    // The next entry, when it is of `kind` (and, for device and setting answers, of that
    // call); null, with the divergence noted, when it is not.
    const ReplayEntry* take(ReplayEntry::Kind kind, std::string_view call = {},
                            std::string_view key = {});
    // The next entry without taking it, or null at the end.
    const ReplayEntry* peek();
    // Takes the next entry whatever it is.
    const ReplayEntry& next() { return replay_.entries[at_++]; }
    const ReplayStart& start() const { return replay_.start; }
    // Notes that the game did not do what the recording says at this point.
    void diverge(const std::string& what);
    const std::string& divergence() const { return divergence_; }
    int frame() const { return frame_; }
    void setFrame(int frame) { frame_ = frame; }

    // The faces the game gets in a replay; `fallback` answers once the replay has gone astray.
    std::unique_ptr<engine::DeviceServices> device(engine::DeviceServices& fallback);
    std::unique_ptr<engine::AudioDevice> audio(engine::AudioDevice& inner);
    std::unique_ptr<engine::SettingsSource> settings();
    // The store of the recorded values; only how many sets are not yet saved is the recording's.
    std::unique_ptr<engine::StoreBackend> store(engine::StoreBackend& inner);
    // The live objects now are the recorded run's when the recording checks them here.
    void check(std::size_t liveObjects);

  private:
    const Replay& replay_;
    std::ostream* trace_;
    std::size_t at_ = 0;
    std::string divergence_;
    int frame_ = 0;
};

}  // namespace zv::app
