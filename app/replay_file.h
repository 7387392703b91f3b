#pragma once
// A recorded play: where it began (the seed, the run's options, the stored values) and then,
// in the order they happened, each frame's time, every input the game was given and every
// answer the outside world gave it (the device, the settings, the audio device), with the
// trace lines that the outside wrote itself. One line each, so that a run that ended
// abruptly leaves all it had recorded. Now and then a line holds the digest of all the lines
// before it, so that a file changed by hand is told from the recorded one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/autoplay.h"
#include "app/commands.h"
#include "backends/common/window_input.h"
#include "engine/backend.h"

namespace zv::app {

constexpr std::string_view kReplayMagic = "zarvella-replay 2";
// Recordings made before the digests: still played, with nothing to check them by.
constexpr std::string_view kUndigestedReplayMagic = "zarvella-replay 1";

// The most fingers, buttons and keys a recording holds on the screen at once: more than any
// screen's fingers with every button held besides.
constexpr int kMostTouches = 64;
// The widest and tallest drawing a recording holds, in pixels.
constexpr int kLargestScreen = 32768;

// The digest of a recording's lines as they were written. Each `sum` line holds the digest of
// every line before it, the sums left out. It tells a file changed by hand (or by a faulty
// disk) from the recorded one; it is no signature, since whoever edits the file can write the
// digest again.
class ReplayDigest {
  public:
    void add(std::string_view line);  // one line, without its newline
    std::string hex() const;

  private:
    std::uint64_t state_ = 14695981039346656037ull;
};

struct ReplayStart {
    bool window = true;  // played in the window, else headless
    std::uint64_t seed = 1;
    bool adsReady = true;
    bool autoplay = false;
    std::string bot = std::string(kPerfectBot);  // how the bot played (app/autoplay.h)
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
    Command command;
    engine::AudioStats voices;
    std::int64_t count = 0;
};

struct Replay {
    ReplayStart start;
    std::vector<ReplayEntry> entries;
    // False when the file stops before its end line (the run was cut off).
    bool complete = false;
    // When the recording stopped because its disk refused the writes: why, and on which line
    // that is said.
    std::string cut;
    int cutLine = 0;
    // False for a recording made before the digests.
    bool digested = true;
    // Where the lines do not match their digest (the file was changed after it was
    // recorded): the first such place, naming its lines; empty when all match.
    std::string edited;
};

// The lines of a replay file, each without its newline: the start's, from the one after the
// first to "start", and each entry's.
std::vector<std::string> replayStartLines(const ReplayStart& start);
std::string replayLine(const ReplayEntry& entry);
// Whether a digest is written after this entry: after the checks of the live objects (every
// second of play) and after the end.
bool digestFollows(const ReplayEntry& entry);
// The line that holds the digest of the lines before it.
std::string digestLine(const ReplayDigest& digest);
// The line that ends a recording whose disk refused it, and why.
std::string cutLine(const std::string& why);
// The whole file for `replay`, digests and all, as a recording writes it.
std::string replayText(const Replay& replay);

// The replay in `text`; nothing, with the reason, when it is not a replay or is damaged. A
// file cut off at its end is read as far as it goes, with `complete` false.
std::optional<Replay> parseReplay(std::string_view text, std::string* error);
// Reads and parses the file at `path`.
std::optional<Replay> loadReplay(const std::string& path, std::string* error);

}  // namespace zv::app
