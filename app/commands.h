#pragma once
// The headless runner's script: one command per line, "T COMMAND [ARGS]", T in
// seconds of unscaled time; '#' starts a comment; blank lines are skipped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::app {

struct Command {
    enum class Kind {
        TouchDown,
        TouchUp,
        Press,
        Tap,
        Key,
        NetUp,
        NetDown,
        AdWatch,
        AdSkip,
        Hit,
        Dump,
        Buttons,
        Quit
    };
    double at = 0;
    Kind kind = Kind::Dump;
    std::string argument;  // the NAME of press and key
    float x = 0, y = 0;    // where a tap lands, in pixels of the 1920x1080 canvas from its top left
    int line = 0;
};

// The command as a script writes it ("touch down", "press", …).
const char* commandName(Command::Kind kind);

// The command as a script line at time `at` ("12.350 tap 960.0 580.0"), which parses back to it.
std::string lineOf(const Command& c, double at);

// The commands in the order they run (by T; lines with the same T in file order).
// On a malformed line returns nothing, with an error naming the line number.
std::optional<std::vector<Command>> parseCommands(std::string_view text, std::string* error);
// Reads the script from a file, or standard input for "-".
std::optional<std::vector<Command>> loadCommands(const std::string& path, std::string* error);

}  // namespace zv::app
