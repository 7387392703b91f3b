#pragma once
// A recorded play: where it began (the seed, the run's options, the stored values) and then,
// in the order they happened, each frame's time, every input the game was given and every
// answer the outside world gave it (the device, the settings, the audio device), with the
// trace lines that the outside wrote itself. One line each, so that a run that ended
// abruptly leaves all it had recorded.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/script.h"
#include "backends/common/window_input.h"
#include "engine/backend.h"

namespace zv::app {

constexpr std::string_view kReplayMagic = "zarvella-replay 1";

struct ReplayStart {
    bool window = true;  // played in the window, else headless
    std::uint64_t seed = 1;
    bool adsReady = true;
    bool autoplay = false;
    int fps = 0;  // of a headless run's virtual clock; 0 for the window's own frame times
    std::vector<std::pair<std::string, std::int32_t>> store;  // every stored value at start
};

struct ReplayEntry {
    enum class Kind {
        Boot,     // the first scene boots
        Frame,    // number: the frame's time in s
        Input,    // input
        Command,  // command; number: 1 when the monkey gave it, text: its line as traced
        Watch,    // the bot watched the video on screen to its end
        Device,   // name: the call; text, number, when: its answer
        Setting,  // name: text, number or range; key; text or number: the answer
        Voices,   // number: unchanged answers before this one; voices
        Unsaved,  // number: unchanged answers before this one; count: the store's unsaved sets
        Check,    // count: the live objects after the frame before
        Outside,  // text: a trace line the outside wrote; number: 1 inside the answer before
        End,      // number: frames played
    };
    Kind kind = Kind::Boot;
    bool inFrame = false;  // given at the frame's own time
    double number = 0;
    std::string name, key, text;
    LocalDateTime when;
    WindowInput input;
    ScriptCommand command;
    engine::AudioStats voices;
    std::int64_t count = 0;
};

struct Replay {
    ReplayStart start;
    std::vector<ReplayEntry> entries;
    // False when the file stops before its end line (the run was cut off).
    bool complete = false;
};

// The lines of a replay file.
std::string replayStartLines(const ReplayStart& start);
std::string replayLine(const ReplayEntry& entry);

// The replay in `text`; nothing, with the reason, when it is not a replay or is damaged. A
// file cut off at its end is read as far as it goes, with `complete` false.
std::optional<Replay> parseReplay(std::string_view text, std::string* error);
// Reads and parses the file at `path`.
std::optional<Replay> loadReplay(const std::string& path, std::string* error);

}  // namespace zv::app
