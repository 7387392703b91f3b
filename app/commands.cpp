/*
 * Turns the text of a timed script into a list of commands sorted by time, and turns a command
 * back into a line of the same form. Text is cut into lines, stripped of comments and blanks, and
 * each remaining line is parsed into a time, a command and its arguments. The first bad line ends
 * the parse with its number in the error, so a caller gets a whole script or none of it. One table
 * of fixed commands serves parsing, error messages and printing alike.
 */
#include "app/commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backends/common/text_file.h"

#include "platform/parse.h"

namespace zv::app {

namespace {

using Kind = Command::Kind;

// Far beyond any real script, and small enough to hold and sort at once.
constexpr std::size_t kMaxScriptBytes = 1 << 20;
constexpr std::size_t kMaxLineLength = 4096;

// The carriage return is among the blanks so that scripts with CRLF line ends parse the same. Text
// that is all blanks gives an empty view, which parseCommands takes as a line to skip.
std::string_view trim(std::string_view s) {
    const char* space = " \t\r";
    std::size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Splits off the first word; `rest` is what follows it, trimmed.
std::string_view firstWord(std::string_view text, std::string_view& rest) {
    std::size_t end = text.find_first_of(" \t");
    std::string_view word = text.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : trim(text.substr(end));
    return word;
}

// What a command is called with its word(s); the commands with a NAME take the rest of the line.
struct Grammar {
    const char* command;
    const char* word;  // the one fixed argument, or null
    Kind kind;
    const char* name;  // both together
};
// Rows may share a command word, and parseLine tries them all before it complains. commandName
// searches by kind, so each kind needs a row of its own here unless it is handled apart, as press,
// key and tap are.
constexpr Grammar kFixed[] = {
    {"touch", "down", Kind::TouchDown, "touch down"},
    {"touch", "up", Kind::TouchUp, "touch up"},
    {"net", "up", Kind::NetUp, "net up"},
    {"net", "down", Kind::NetDown, "net down"},
    {"ad", "watch", Kind::AdWatch, "ad watch"},
    {"ad", "skip", Kind::AdSkip, "ad skip"},
    {"hit", nullptr, Kind::Hit, "hit"},
    {"dump", nullptr, Kind::Dump, "dump"},
    {"buttons", nullptr, Kind::Buttons, "buttons"},
    {"quit", nullptr, Kind::Quit, "quit"},
};

// Returns the problem, or nothing on success. On failure `out` may be partly filled, so the caller
// must drop it.
std::optional<std::string> parseLine(std::string_view text, Command& out) {
    std::string_view rest;
    std::string_view time = firstWord(text, rest);
    const char* end = time.data() + time.size();
    auto [ptr, ec] = parseNumber(time.data(), end, out.at);
    // The whole word must be consumed, so "1.5s" is refused. The finite check also keeps out NaN,
    // which passes the test for below zero and would break the ordering the sort relies on.
    if (ec != std::errc() || ptr != end || !std::isfinite(out.at) || out.at < 0)
        return "'" + std::string(time) + "' is not a time in seconds >= 0";
    if (rest.empty()) return "a command is missing after the time";

    std::string_view args;
    std::string_view command = firstWord(rest, args);
    if (command == "press" || command == "key") {
        if (args.empty()) return std::string(command) + " needs a NAME";
        out.kind = command == "press" ? Kind::Press : Kind::Key;
        out.argument = args;
        return std::nullopt;
    }
    if (command == "tap") {
        std::string_view yText, after;
        std::string_view xText = firstWord(args, yText);
        yText = firstWord(yText, after);
        auto number = [](std::string_view text, float& out) {
            const char* e = text.data() + text.size();
            auto [p, ec] = parseNumber(text.data(), e, out);
            return ec == std::errc() && p == e && std::isfinite(out);
        };
        // A third word lands in `after`, so "tap 960 540 7" is refused rather than cut short.
        if (!number(xText, out.x) || !number(yText, out.y) || !after.empty())
            return std::string("tap needs X Y, two numbers in canvas pixels");
        if (out.x < 0 || out.x > 1920 || out.y < 0 || out.y > 1080)
            return std::string("tap X Y must lie on the 1920x1080 canvas");
        out.kind = Kind::Tap;
        return std::nullopt;
    }
    bool known = false;
    for (const Grammar& g : kFixed) {
        if (command != g.command) continue;
        known = true;
        if (g.word ? args == g.word : args.empty()) {
            out.kind = g.kind;
            return std::nullopt;
        }
    }
    if (!known) return "unknown command '" + std::string(command) + "'";
    // Gathers the accepted forms of a known command: "touch sideways" gives "expected touch down
    // or touch up".
    std::string expected;
    for (const Grammar& g : kFixed)
        if (command == g.command && g.word)
            expected += (expected.empty() ? "" : " or ") + std::string(g.name);
    if (expected.empty()) return std::string(command) + " takes no arguments";
    return "expected " + expected;
}

}  // namespace

const char* commandName(Kind kind) {
    if (kind == Kind::Press) return "press";
    if (kind == Kind::Key) return "key";
    if (kind == Kind::Tap) return "tap";
    for (const Grammar& g : kFixed)
        if (g.kind == kind) return g.name;
    return "?";
}

// The time comes from `at`, not from the command's own. A tap at 960, 540 with `at` 1.5 gives
// "1.500 tap 960.0 540.0".
std::string lineOf(const Command& c, double at) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f ", at);
    std::string line = time + std::string(commandName(c.kind));
    if (c.kind == Kind::Press || c.kind == Kind::Key) line += " " + c.argument;
    if (c.kind == Kind::Tap) {
        char where[48];
        std::snprintf(where, sizeof where, " %.1f %.1f", c.x, c.y);
        line += where;
    }
    return line;
}

std::optional<std::vector<Command>> parseCommands(std::string_view text, std::string* error) {
    std::vector<Command> commands;
    std::size_t pos = 0;
    for (int number = 1;; ++number) {
        std::size_t newline = text.find('\n', pos);
        std::string_view line = text.substr(
            pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        // Measured before the comment is cut off, so a long comment counts toward the limit too.
        if (line.size() > kMaxLineLength) {
            if (error)
                *error = "script line " + std::to_string(number) + ": longer than " +
                         std::to_string(kMaxLineLength) + " characters";
            return std::nullopt;
        }
        line = trim(line.substr(0, line.find('#')));
        if (!line.empty()) {
            Command command;
            command.line = number;
            if (auto problem = parseLine(line, command)) {
                if (error) *error = "script line " + std::to_string(number) + ": " + *problem;
                return std::nullopt;
            }
            commands.push_back(std::move(command));
        }
        if (newline == std::string_view::npos) break;
        pos = newline + 1;
    }
    // Stable, so commands given the same time keep the order in which they were written.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.at < b.at; });
    return commands;
}

std::optional<std::vector<Command>> loadCommands(const std::string& path, std::string* error) {
    std::string why;
    std::optional<std::string> text = readTextFile(path, kMaxScriptBytes, &why);
    if (!text) {
        if (error)
            *error = "cannot read the script " + (path == "-" ? "from standard input" : path) +
                     ": " + why;
        return std::nullopt;
    }
    return parseCommands(*text, error);
}

}  // namespace zv::app
