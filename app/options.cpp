#include "app/options.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>
#include <string_view>

#include "app/autoplay.h"
#include "backends/common/paths.h"
#include "backends/common/settings_source.h"
#include "platform/parse.h"
#include "state/SavedKeys.h"

namespace zv::app {

namespace {

template <class T>
bool parseInteger(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = parseNumber(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool parseSeconds(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = parseNumber(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0;
}

// KEY=VALUE with a non-empty key.
bool splitPair(std::string_view text, std::string& key, std::string& value) {
    std::size_t eq = text.find('=');
    if (eq == 0 || eq == std::string_view::npos) return false;
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

bool validClock(std::string_view text) {
    // YYYY-MM-DDTHH:MM
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':')
        return false;
    int year, month, day, hour, minute;
    if (!parseInteger(text.substr(0, 4), year) || !parseInteger(text.substr(5, 2), month) ||
        !parseInteger(text.substr(8, 2), day) || !parseInteger(text.substr(11, 2), hour) ||
        !parseInteger(text.substr(14, 2), minute))
        return false;
    if (year < 1970 || month < 1 || month > 12 || hour > 23 || minute > 59 || day < 1 || hour < 0 ||
        minute < 0)
        return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap);
}

bool takesValue(std::string_view name) {
    static constexpr std::string_view kValued[] = {
        "--seed",   "--fps",    "--seconds", "--store", "--script", "--trace",
        "--set",    "--gpu",    "--clock",   "--net",   "--ads",    "--screenshot",
        "--option", "--replay", "--record",  "--bot"};
    for (std::string_view known : kValued)
        if (name == known) return true;
    return false;
}

std::string secondsText(double seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// "perfect, quick, typical or slow"
std::string botChoices() {
    std::string text;
    const auto models = botModels();
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (i) text += i + 1 == models.size() ? " or " : ", ";
        text += models[i].name;
    }
    return text;
}

std::string shotName(const Screenshot& shot) {
    return secondsText(shot.atSeconds) + "=" + shot.path;
}

}  // namespace

std::optional<std::string> unwritableScreenshot(const RunOptions& options) {
    for (const Screenshot& shot : options.screenshots) {
        std::filesystem::path folder = std::filesystem::path(shot.path).parent_path();
        if (folder.empty()) folder = ".";
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            return "--screenshot " + shotName(shot) + ": there is no folder " + folder.string();
    }
    return std::nullopt;
}

std::optional<RunOptions> parseOptions(int argc, char** argv, std::string* error) {
    RunOptions o;
    std::set<std::string> given;  // the valued options named
    auto fail = [&](std::string message) -> std::optional<RunOptions> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg.size() < 3 || arg.substr(0, 2) != "--")
            return fail("unexpected argument '" + std::string(arg) + "'");
        std::string name(arg);
        std::optional<std::string> inlineValue;
        if (std::size_t eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }

        auto flag = [&](bool& target) {
            if (inlineValue) return false;
            target = true;
            return true;
        };
        if (name == "--headless" || name == "--autoplay" || name == "--monkey" ||
            name == "--fullscreen" || name == "--help" || name == "--version") {
            bool& target = name == "--headless"     ? o.headless
                           : name == "--autoplay"   ? o.autoplay
                           : name == "--monkey"     ? o.monkey
                           : name == "--fullscreen" ? o.fullscreen
                           : name == "--version"    ? o.version
                                                    : o.help;
            if (!flag(target)) return fail(name + " takes no value");
            continue;
        }
        // An option nobody knows is named as such, not as one that lacks its value.
        if (!takesValue(name)) return fail("unknown option " + name);

        given.insert(name);
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return fail(name + " needs a value");
        }
        auto bad = [&](const char* expected) {
            return fail(name + ": '" + value + "' is not " + expected);
        };

        if (name == "--seed") {
            if (!parseInteger(std::string_view(value), o.seed)) return bad("a whole number >= 0");
        } else if (name == "--fps") {
            if (!parseInteger(std::string_view(value), o.fps) || o.fps < 1 || o.fps > 1000)
                return bad("a whole number of frames per second from 1 to 1000");
        } else if (name == "--seconds") {
            double s = 0;
            if (!parseSeconds(value, s)) return bad("a number of seconds >= 0");
            o.seconds = s;
        } else if (name == "--store") {
            if (value.empty()) return bad("a file path");
            o.store = value;
        } else if (name == "--script") {
            if (value.empty()) return bad("a file path or '-'");
            o.script = value;
        } else if (name == "--trace") {
            if (value.empty()) return bad("a file path or '-'");
            o.trace = value;
        } else if (name == "--set") {
            std::string key, number;
            std::int32_t v = 0;
            if (!splitPair(value, key, number) || !parseInteger(std::string_view(number), v))
                return bad("KEY=VALUE with a 32-bit whole number as the value");
            // A store holding a name the game never saves counts as damaged at its next start.
            if (!SavedKeys::isSavedKey(key))
                return fail(name + ": '" + key + "' is not a key the game saves");
            o.sets.emplace_back(key, v);
        } else if (name == "--gpu") {
            o.gpu = value;
        } else if (name == "--clock") {
            if (!validClock(value))
                return bad("a local time YYYY-MM-DDTHH:MM in the years 1970 to 9999");
            o.clock = value;
        } else if (name == "--net") {
            if (value != "up" && value != "down") return bad("up or down");
            o.netUp = value == "up";
        } else if (name == "--ads") {
            if (value != "ready" && value != "none") return bad("ready or none");
            o.adsReady = value == "ready";
        } else if (name == "--screenshot") {
            std::string at, path;
            double t = 0;
            if (!splitPair(value, at, path) || path.empty() || !parseSeconds(at, t))
                return bad("T=FILE.png with T a number of seconds >= 0");
            o.screenshots.push_back({t, path});
        } else if (name == "--replay" || name == "--record") {
            if (value.empty()) return bad("a file path");
            (name == "--replay" ? o.replay : o.record) = value;
        } else if (name == "--bot") {
            if (!botModel(value)) return bad(botChoices().c_str());
            o.bot = value;
        } else if (name == "--option") {
            std::string key, v;
            if (!splitPair(value, key, v)) return bad("KEY=VALUE");
            o.settings.emplace_back(key, v);
        } else {
            return fail("unknown option " + name);
        }
    }
    if (given.count("--bot") && !o.autoplay)
        return fail("--bot says how the bot of --autoplay plays: add --autoplay");
    // A screenshot after the run's end would never be taken.
    for (const Screenshot& shot : o.screenshots)
        if (o.seconds && shot.atSeconds > *o.seconds + 1e-9)
            return fail("--screenshot " + shotName(shot) +
                        " comes after the run's end (--seconds " + secondsText(*o.seconds) + ")");
    if (o.replay) {
        // A replay is the recorded run: its seed, options, stored values and input.
        if (!o.headless) return fail("--replay plays a recording back headless: add --headless");
        const std::pair<bool, const char*> taken[] = {{o.script.has_value(), "--script"},
                                                      {o.record.has_value(), "--record"},
                                                      {o.autoplay, "--autoplay"},
                                                      {o.monkey, "--monkey"},
                                                      {given.count("--bot") > 0, "--bot"},
                                                      {!o.sets.empty(), "--set"},
                                                      {o.store.has_value(), "--store"},
                                                      {!o.settings.empty(), "--option"},
                                                      {given.count("--seed") > 0, "--seed"},
                                                      {given.count("--fps") > 0, "--fps"},
                                                      {given.count("--gpu") > 0, "--gpu"},
                                                      {o.clock.has_value(), "--clock"},
                                                      {given.count("--net") > 0, "--net"},
                                                      {given.count("--ads") > 0, "--ads"}};
        for (auto [set, option] : taken)
            if (set)
                return fail(std::string(option) +
                            " cannot go with --replay: the recording holds the run's own");
    }
    return o;
}

std::string usage() {
    const std::string settingsFile = settings::defaultFile().string();
    const std::string progressFile = (paths::dataDirectory() / "progress.db").string();
    const std::string replaysDir = (paths::dataDirectory() / "replays").string();
    return R"(Usage: zarvella [options]

Starts the game in a window, or with --headless on a virtual clock.

  --headless               run without window or sound, driven by a script
  --fullscreen             start the window full screen
  --option KEY=VALUE       a setting for this run (overrides settings.ini; repeatable)
  --store PATH             the progress file (default: the saved progress below;
                           a headless run without it keeps its progress in memory)
  --set KEY=VALUE          store a whole number under one of the game's keys before it
                           starts (repeatable)
  --seconds S              stop after S seconds of game time (headless: else run until quit)
  --record FILE            record this play into FILE (the window records every play
                           anyway, into the replays folder below)
  --version                print the version
  -h, --help               show this text

Headless runs:
  --seed N                 seed of the random numbers (default 1)
  --fps N                  frames per second of the virtual clock (default 60)
  --script FILE            commands "T COMMAND [ARGS]" ('-' = standard input):
                           touch down|up, tap X Y, press NAME, key NAME,
                           net up|down, ad watch|skip, hit, dump, buttons, quit
                           (tap X Y: pixels of the 1920x1080 canvas from its
                           top left; it presses what a finger there would;
                           buttons lists the NAMEs press can press then)
  --trace FILE             write the trace as JSON lines ('-' = standard output)
  --gpu TEXT               graphics version (default "OpenGL ES 3.0")
  --clock YYYY-MM-DDTHH:MM local time at start (default 2026-01-01T12:00)
  --net up|down            whether the internet is reachable (default down)
  --ads ready|none         whether a rewarded video loads (default ready)
  --autoplay               a bot plays
  --bot MODEL              how it plays: perfect (the default; it reads the game at
                           once and exactly), or as a person who sees late, lays a
                           finger down late and looks less far ahead: quick,
                           typical or slow
  --monkey                 random play: taps on what shows, touches, hits, keys, videos
                           and the network at random moments, from the seed (traced as
                           "monkey" events holding script lines that replay it)
  --screenshot T=FILE.png  draw the frame at T seconds into FILE.png (repeatable)
  --replay FILE            play a recorded play back: the recorded run's seed,
                           options, stored values, frame times, input and answers
                           of the device, to the same trace (with --trace; also
                           --screenshot and --seconds); exits 1 when the replay
                           goes another way than the recorded run, the file stops
                           early or was changed after it was recorded, 2 when it
                           is no usable recording

Exit status: 0 when the run did all it was asked to; 2 when the start is refused
(nothing is made or written) or a screenshot is missing; 1 when the trace or the
recording is not whole, the progress was not all saved, or a replay did not play
as recorded.

Keys:
  Space, Up arrow, left mouse button, touch   fly (hold) in a play
  Arrow keys, Tab, Shift+Tab                  move the focus between the buttons of a menu
  Enter, Space                                press the focused button
  Escape                                      back: closes the open panel, pauses a play;
                                              with nothing to close it asks "Quit?"
  F11, Alt+Enter                              full screen
  F3                                          frame-rate readout
  Game controller: A or the right trigger flies, D-pad or left stick moves the focus,
  A presses, B is back, Start pauses and resumes; controllers can be plugged in at any
  time, and one unplugged during a play pauses it.

Files:
  settings      )" +
           settingsFile + R"(
                KEY=VALUE lines; font, probeUrl, probeTimeout, reminders=on|off, ...
  progress      )" +
           progressFile + R"(
  replays       )" +
           replaysDir + R"(
                the last )" +
           std::to_string(kKeptReplays) + R"( plays in the window, one file each (--replay FILE)
)";
}

std::string versionLine() {
    return std::string("zarvella ") + ZV_VERSION + "\n";
}

}  // namespace zv::app
