#pragma once
// The command line of `zarvella`, parsed once in main().

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/autoplay.h"

namespace zv::app {

// How many recordings of the window's plays are kept in the replays folder.
constexpr int kKeptReplays = 20;

struct Screenshot {
    double atSeconds = 0;
    std::string path;
};

struct RunOptions {
    bool headless = false;
    std::uint64_t seed = 1;
    int fps = 60;
    std::optional<double> seconds;           // stop after this many unscaled seconds
    std::optional<std::string> store;        // store file; default: the XDG data directory
    std::optional<std::string> commandFile;  // --script: "-" = standard input
    std::optional<std::string> trace;        // "-" = standard output
    std::optional<std::string> replay;       // a recorded play to play back
    std::optional<std::string> record;       // where to record this play
    std::vector<std::pair<std::string, std::int32_t>> sets;  // stored before boot
    std::string gpu = "OpenGL ES 3.0";
    std::string locale;                // the device's languages, as LANGUAGE or LANG name them
    std::optional<std::string> clock;  // YYYY-MM-DDTHH:MM, local time at start
    bool netUp = false;
    bool adsReady = true;
    bool autoplay = false;
    std::string bot = std::string(kPerfectBot);  // how the bot of --autoplay plays (app/autoplay.h)
    bool monkey = false;                         // random play, for soak and fault tests
    std::vector<Screenshot> screenshots;
    std::vector<std::pair<std::string, std::string>> settings;  // --option KEY=VALUE
    bool fullscreen = false;
    bool help = false;                          // --help or -h: print the usage and stop
    bool version = false;                       // --version: print the version and stop
    bool exportProgress = false;                // print the store's progress code and stop
    std::optional<std::string> importProgress;  // a progress code to merge into the store
};

// Where --help lists an option: with those of every run, or under "Headless runs".
enum class OptionGroup { Any, Headless };

// One command-line option as the parser reads it and --help tells of it.
struct OptionEntry {
    std::string_view name;       // "--seed"
    std::string_view shortName;  // "-h", or empty
    std::string_view value;      // what it takes, as --help writes it ("N"); empty for a flag
    OptionGroup group;
    std::string_view help;  // --help's lines for it, '\n' between them
    // Puts the value into the options; says what is wrong with it, or "" when it is good.
    std::string (*read)(RunOptions& options, const std::string& value);
};

// Every option, in the order --help lists them.
std::span<const OptionEntry> optionTable();
// Parses argv; on a malformed option returns nothing and puts the message in `error`.
std::optional<RunOptions> parseOptions(int argc, char** argv, std::string* error);
// The first --screenshot whose folder does not exist, said as the start's refusal; asked
// before anything is made, so that a run that cannot keep its pictures does not begin.
std::optional<std::string> unwritableScreenshot(const RunOptions& options);
// The --help text: the options, the keys, the script commands and where files live.
std::string usage();
// "zarvella 1.0.0", the --version line.
std::string versionLine();

}  // namespace zv::app
