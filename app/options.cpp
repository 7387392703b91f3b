/*
 * Turns the command line into one RunOptions value, and writes the help text from the same table
 * the parser reads. parseOptions walks the arguments, finds each one's table entry and calls its
 * read function, which checks the value and stores it or answers with a complaint. Once all the
 * arguments are read, it checks the options against one another, so their order on the command
 * line does not matter for those checks. The first complaint ends the parsing and becomes the
 * error message. unwritableScreenshot is a separate step for the caller, because it looks at the
 * disk and not only at the text.
 */
#include "app/options.h"

#include <algorithm>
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

// The number must take up the whole text: parsing has to stop exactly at the end, so "60" passes
// while "60x" and an empty text do not. Callers use out only after a true result.
template <class T>
bool parseInteger(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = parseNumber(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Takes a whole text as parseInteger does, then also refuses infinities, NaN and negative numbers.
// Zero is allowed. The later comparison of screenshot times with the run's end relies on both
// being finite.
bool parseSeconds(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = parseNumber(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0;
}

// KEY=VALUE with a non-empty key.
bool splitPair(std::string_view text, std::string& key, std::string& value) {
    // The first '=' divides the text, so the value may hold more of them: "a=b=c" gives key "a"
    // and value "b=c". The value may also be empty; a caller that needs one checks for itself, as
    // --screenshot does for its path. On false, key and value are left as they were.
    std::size_t eq = text.find('=');
    if (eq == 0 || eq == std::string_view::npos) return false;
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

// Checks the fixed shape first, then each field as a number, then the ranges, and last the day
// against its month. Each stage relies on the one before it.
bool validClock(std::string_view text) {
    // YYYY-MM-DDTHH:MM
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':')
        return false;
    // These start without values and are read only after all five fields have parsed; the || chain
    // returns at the first that does not.
    int year, month, day, hour, minute;
    if (!parseInteger(text.substr(0, 4), year) || !parseInteger(text.substr(5, 2), month) ||
        !parseInteger(text.substr(8, 2), day) || !parseInteger(text.substr(11, 2), hour) ||
        !parseInteger(text.substr(14, 2), minute))
        return false;
    // A field of two characters has room for a sign, so the lower bounds are checked as well as
    // the upper ones. The month has to be known to lie in 1 to 12 before it is used below as an
    // index into the month lengths.
    if (year < 1970 || month < 1 || month > 12 || hour > 23 || minute > 59 || day < 1 || hour < 0 ||
        minute < 0)
        return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 2024 and 2000 are leap years, 2100 is not. The bool adds one day in
    // February only, so 2024-02-29 passes with 29 <= 28 + 1 and 2100-02-29 fails with 29 <= 28 +
    // 0.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap);
}

// Seconds for messages: %g drops trailing zeros, so 2.50 reads "2.5" and 3.0 reads "3".
std::string secondsText(double seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// Puts a screenshot back into the T=FILE form the user typed, so that a message can point at the
// one meant among several.
std::string shotName(const Screenshot& shot) {
    return secondsText(shot.atSeconds) + "=" + shot.path;
}

// "perfect, quick, typical or slow"
std::string botChoices() {
    // The separator goes in front of each name but the first, and the last one gets " or ". The
    // names come from botModels(), so a refused --bot lists the current models without a second
    // list to maintain.
    std::string text;
    const auto models = botModels();
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (i) text += i + 1 == models.size() ? " or " : ", ";
        text += models[i].name;
    }
    return text;
}

// What is wrong with a value, as the option's message goes on after its name.
std::string notA(const std::string& value, const char* expected) {
    return "'" + value + "' is not " + expected;
}

// Shared by the options that hold a text in an optional, where being set means that the option was
// given. An empty value is refused, so "--store=" does not pass for a store that was named. When
// such an option is repeated the last value stands.
std::string readPath(std::optional<std::string>& target, const std::string& value,
                     const char* expected) {
    if (value.empty()) return notA(value, expected);
    target = value;
    return "";
}

// Every option the game takes, in the order --help lists them: the parser reads by this
// table and --help is written from it; the README's option list and the man page's OPTIONS
// are checked against it by the command-line tests. A new option is one entry here (and its
// field in RunOptions), then a line in each of those two.
const OptionEntry kOptions[] = {
    {"--headless", "", "", OptionGroup::Any, "run without window or sound, driven by a script",
     [](RunOptions& o, const std::string&) {
         // The readers capture nothing, which lets them convert to the plain function pointer in
         // OptionEntry. They return std::string() and not "" because the return type is deduced
         // and has to be std::string.
         o.headless = true;
         return std::string();
     }},
    {"--fullscreen", "", "", OptionGroup::Any, "start the window full screen",
     [](RunOptions& o, const std::string&) {
         o.fullscreen = true;
         return std::string();
     }},
    {"--option", "", "KEY=VALUE", OptionGroup::Any,
     "a setting for this run (overrides settings.ini; repeatable)",
     [](RunOptions& o, const std::string& value) {
         std::string key, v;
         if (!splitPair(value, key, v)) return notA(value, "KEY=VALUE");
         // Only the KEY=VALUE form is checked here; the key is not looked up and the value may be
         // empty. Pairs keep the order in which they were given.
         o.settings.emplace_back(key, v);
         return std::string();
     }},
    {"--store", "", "PATH", OptionGroup::Any,
     "the progress file (default: the saved progress below;\n"
     "a headless run without it keeps its progress in memory)",
     [](RunOptions& o, const std::string& value) {
         return readPath(o.store, value, "a file path");
     }},
    {"--set", "", "KEY=VALUE", OptionGroup::Any,
     "store a whole number under one of the game's keys before it\nstarts (repeatable)",
     [](RunOptions& o, const std::string& value) {
         // The form and the number are checked before the key, so a text with both wrong is
         // refused for its form. The number must fit a signed 32-bit integer, the type the list of
         // sets holds.
         std::string key, number;
         std::int32_t v = 0;
         if (!splitPair(value, key, number) || !parseInteger(std::string_view(number), v))
             return notA(value, "KEY=VALUE with a 32-bit whole number as the value");
         // A store holding a name the game never saves counts as damaged at its next start.
         if (!SavedKeys::isSavedKey(key)) return "'" + key + "' is not a key the game saves";
         // Appended in command-line order; a key given twice stays in the list twice.
         o.sets.emplace_back(key, v);
         return std::string();
     }},
    {"--seconds", "", "S", OptionGroup::Any,
     "stop after S seconds of game time (headless: else run until quit)",
     [](RunOptions& o, const std::string& value) {
         double s = 0;
         if (!parseSeconds(value, s)) return notA(value, "a number of seconds >= 0");
         // Setting the optional is what tells a limited run from an open-ended one, so "--seconds
         // 0" is a limit of zero and not the lack of one.
         o.seconds = s;
         return std::string();
     }},
    {"--record", "", "FILE", OptionGroup::Any,
     "record this play into FILE (the window records every play\n"
     "anyway, into the replays folder below)",
     [](RunOptions& o, const std::string& value) {
         return readPath(o.record, value, "a file path");
     }},
    {"--export-progress", "", "", OptionGroup::Any,
     "print the progress code of the store (--store, else the\n"
     "saved progress below), to take it to another device",
     [](RunOptions& o, const std::string&) {
         o.exportProgress = true;
         return std::string();
     }},
    {"--import-progress", "", "CODE", OptionGroup::Any,
     "merge a progress code into the store: the higher level,\n"
     "the larger coin count, every skin of both, the code's worn\n"
     "skin and settings; exits 1, changing nothing, when the code\n"
     "is refused (it names a mistyped character)",
     [](RunOptions& o, const std::string& value) {
         // Only an empty code is refused at this point; the code itself is left for
         // app::importProgress, which main calls with these options.
         return readPath(o.importProgress, value, "a progress code");
     }},
    {"--version", "", "", OptionGroup::Any, "print the version",
     [](RunOptions& o, const std::string&) {
         o.version = true;
         return std::string();
     }},
    {"--help", "-h", "", OptionGroup::Any, "show this text",
     [](RunOptions& o, const std::string&) {
         // Only sets the flag, and parsing goes on, so "--help --nonsense" is still refused as an
         // unknown option. In main the help comes before the version and everything else.
         o.help = true;
         return std::string();
     }},

    {"--seed", "", "N", OptionGroup::Headless, "seed of the random numbers (default 1)",
     [](RunOptions& o, const std::string& value) {
         // Reads straight into the field. A refused value may do so too, because parseOptions then
         // returns no options at all.
         if (!parseInteger(std::string_view(value), o.seed))
             return notA(value, "a whole number >= 0");
         return std::string();
     }},
    {"--fps", "", "N", OptionGroup::Headless, "frames per second of the virtual clock (default 60)",
     [](RunOptions& o, const std::string& value) {
         // Both ends are included: 1 and 1000 pass, 0 and 1001 are refused.
         if (!parseInteger(std::string_view(value), o.fps) || o.fps < 1 || o.fps > 1000)
             return notA(value, "a whole number of frames per second from 1 to 1000");
         return std::string();
     }},
    {"--script", "", "FILE", OptionGroup::Headless,
     "commands \"T COMMAND [ARGS]\" ('-' = standard input):\n"
     "touch down|up, tap X Y, press NAME, key NAME,\n"
     "net up|down, ad watch|skip, hit, dump, buttons, quit\n"
     "(tap X Y: pixels of the 1920x1080 canvas from its\n"
     "top left; it presses what a finger there would;\n"
     "buttons lists the NAMEs press can press then)",
     [](RunOptions& o, const std::string& value) {
         // "-" passes as an ordinary non-empty value here; it gets its meaning in loadCommands,
         // which reads standard input for it.
         return readPath(o.commandFile, value, "a file path or '-'");
     }},
    {"--trace", "", "FILE", OptionGroup::Headless,
     "write the trace as JSON lines ('-' = standard output)",
     [](RunOptions& o, const std::string& value) {
         return readPath(o.trace, value, "a file path or '-'");
     }},
    {"--gpu", "", "TEXT", OptionGroup::Headless, "graphics version (default \"OpenGL ES 3.0\")",
     [](RunOptions& o, const std::string& value) {
         // Any text is accepted, even an empty one.
         o.gpu = value;
         return std::string();
     }},
    {"--locale", "", "LANGS", OptionGroup::Headless,
     "the languages the device prefers, as LANGUAGE or LANG name them (\"de_DE.UTF-8\", "
     "\"pt_BR:fr\"); default none: English",
     [](RunOptions& o, const std::string& value) {
         o.locale = value;
         return std::string();
     }},
    {"--clock", "", "YYYY-MM-DDTHH:MM", OptionGroup::Headless,
     "local time at start (default 2026-01-01T12:00)",
     [](RunOptions& o, const std::string& value) {
         if (!validClock(value))
             return notA(value, "a local time YYYY-MM-DDTHH:MM in the years 1970 to 9999");
         // Kept as the checked text, not as numbers, so whoever reads it can rely on the
         // 16-character form and on a date that exists.
         o.clock = value;
         return std::string();
     }},
    {"--net", "", "up|down", OptionGroup::Headless,
     "whether the internet is reachable (default down)",
     [](RunOptions& o, const std::string& value) {
         if (value != "up" && value != "down") return notA(value, "up or down");
         // The value is one of the two words by now, so a single comparison settles the flag.
         o.netUp = value == "up";
         return std::string();
     }},
    {"--ads", "", "ready|none", OptionGroup::Headless,
     "whether a rewarded video loads (default ready)",
     [](RunOptions& o, const std::string& value) {
         if (value != "ready" && value != "none") return notA(value, "ready or none");
         o.adsReady = value == "ready";
         return std::string();
     }},
    {"--autoplay", "", "", OptionGroup::Headless, "a bot plays",
     [](RunOptions& o, const std::string&) {
         o.autoplay = true;
         return std::string();
     }},
    {"--bot", "", "MODEL", OptionGroup::Headless,
     "how it plays: perfect (the default; it reads the game at\n"
     "once and exactly), or as a person who sees late, lays a\n"
     "finger down late and looks less far ahead: quick,\n"
     "typical or slow",
     [](RunOptions& o, const std::string& value) {
         if (!botModel(value)) return notA(value, botChoices().c_str());
         // Storing the name does not make the bot play. parseOptions refuses --bot without
         // --autoplay once all arguments are read, so the two may come in either order.
         o.bot = value;
         return std::string();
     }},
    {"--monkey", "", "", OptionGroup::Headless,
     "random play: taps on what shows, touches, hits, keys, videos\n"
     "and the network at random moments, from the seed (traced as\n"
     "\"monkey\" events holding script lines that replay it)",
     [](RunOptions& o, const std::string&) {
         o.monkey = true;
         return std::string();
     }},
    {"--screenshot", "", "T=FILE.png", OptionGroup::Headless,
     "draw the frame at T seconds into FILE.png (repeatable)",
     [](RunOptions& o, const std::string& value) {
         std::string at, path;
         double t = 0;
         // The split is at the first '=', so the path may contain others: "2.5=out/a=b.png" gives
         // 2.5 seconds and "out/a=b.png". splitPair allows an empty value, hence the test of the
         // path.
         if (!splitPair(value, at, path) || path.empty() || !parseSeconds(at, t))
             return notA(value, "T=FILE.png with T a number of seconds >= 0");
         o.screenshots.push_back({t, path});
         return std::string();
     }},
    {"--replay", "", "FILE", OptionGroup::Headless,
     "play a recorded play back: the recorded run's seed,\n"
     "options, stored values, frame times, input and answers\n"
     "of the device, to the same trace (with --trace; also\n"
     "--screenshot and --seconds); exits 1 when the replay\n"
     "goes another way than the recorded run, the file stops\n"
     "early or was changed after it was recorded, 2 when it\n"
     "is no usable recording",
     [](RunOptions& o, const std::string& value) {
         return readPath(o.replay, value, "a file path");
     }},
};

// The options of one group as --help lists them: the option and its value in a column of
// their own, the help beside it, its further lines under its first.
std::string optionLines(OptionGroup group) {
    // Help text starts 27 characters in: this column plus the indent of two.
    constexpr std::size_t kColumn = 25;
    std::string lines;
    for (const OptionEntry& option : kOptions) {
        if (option.group != group) continue;
        std::string left = "  ";
        if (!option.shortName.empty()) left += std::string(option.shortName) + ", ";
        left += option.name;
        if (!option.value.empty()) left += " " + std::string(option.value);
        // Pads to the help column but keeps at least one space after the option. "  --seed N" has
        // 10 characters and grows to 27; "  --clock YYYY-MM-DDTHH:MM" has 26 and gets its one
        // space. A longer entry would push its first help line to the right, while its further
        // lines would stay at 27.
        left.resize(std::max(left.size() + 1, kColumn + 2), ' ');
        std::string_view help = option.help;
        // Each pass writes the help up to a line break and then cuts that part off, break
        // included. The option stands on the first line only; after that the left side is blanks
        // of the same width.
        for (std::size_t end; (end = help.find('\n')) != std::string_view::npos;
             help.remove_prefix(end + 1)) {
            lines += left + std::string(help.substr(0, end)) + "\n";
            left = std::string(kColumn + 2, ' ');
        }
        // Writes what is left after the last break, which for a help of one line is all of it,
        // still beside the option's name.
        lines += left + std::string(help) + "\n";
    }
    return lines;
}

}  // namespace

// A view of the static table, not a copy, so it stays valid for the whole run.
std::span<const OptionEntry> optionTable() {
    return kOptions;
}

std::optional<std::string> unwritableScreenshot(const RunOptions& options) {
    for (const Screenshot& shot : options.screenshots) {
        std::filesystem::path folder = std::filesystem::path(shot.path).parent_path();
        // A bare file name such as "a.png" has no parent path; it belongs to the current folder,
        // and an empty path would not count as a directory.
        if (folder.empty()) folder = ".";
        // With an error code the test answers false where it would otherwise throw, so a folder
        // that cannot be examined is refused like one that does not exist.
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            return "--screenshot " + shotName(shot) + ": there is no folder " + folder.string();
    }
    return std::nullopt;
}

// Works in two stages: the loop reads each argument by itself, and the checks after it compare
// options with one another. Nothing is returned unless both stages succeed, so a caller never sees
// half-read options. The error pointer may be null.
std::optional<RunOptions> parseOptions(int argc, char** argv, std::string* error) {
    RunOptions o;
    // Needed because a field with a default cannot tell whether it was set: "--seed 1" leaves the
    // same RunOptions as no --seed. Flags are not entered here; the checks below look at their
    // fields instead.
    std::set<std::string> given;  // the valued options named
    auto fail = [&](std::string message) -> std::optional<RunOptions> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Short names are tried first and must match the whole argument. They are read with an
        // empty value and do not take the next argument, so a short name suits only an option
        // without a value, as -h is.
        const OptionEntry* entry = nullptr;
        for (const OptionEntry& known : kOptions)
            if (!known.shortName.empty() && arg == known.shortName) entry = &known;
        if (entry) {
            entry->read(o, "");
            continue;
        }
        // A long option needs a character after its two dashes, so a lone "--", "-x" and a plain
        // word all end here.
        if (arg.size() < 3 || arg.substr(0, 2) != "--")
            return fail("unexpected argument '" + std::string(arg) + "'");
        std::string name(arg);
        std::optional<std::string> inlineValue;
        // Only the first '=' separates the name, so "--screenshot=2.5=a.png" yields the name
        // "--screenshot" and the value "2.5=a.png".
        if (std::size_t eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        for (const OptionEntry& known : kOptions)
            if (name == known.name) entry = &known;
        // An option nobody knows is named as such, not as one that lacks its value.
        if (!entry) return fail("unknown option " + name);

        std::string value;
        if (entry->value.empty()) {
            // The optional is set even when nothing follows the '=', so "--headless=" is refused
            // just as "--headless=1" is.
            if (inlineValue) return fail(name + " takes no value");
        } else {
            given.insert(name);
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < argc) {
                // The next argument is the value whatever it looks like, which lets "-" through
                // for --script and --trace. Stepping i here keeps the loop from reading it again
                // as an option.
                value = argv[++i];
            } else {
                return fail(name + " needs a value");
            }
        }
        // An empty answer means the value was good. Otherwise the name is put in front, as in
        // "--fps: '0' is not a whole number of frames per second from 1 to 1000".
        if (std::string wrong = entry->read(o, value); !wrong.empty())
            return fail(name + ": " + wrong);
    }
    // Asks the set and not o.bot, which holds the perfect bot by default. The screenshot check
    // that follows allows a billionth of a second beyond the end, so a picture at the very moment
    // the run stops is accepted.
    if (given.count("--bot") && !o.autoplay)
        return fail("--bot says how the bot of --autoplay plays: add --autoplay");
    // A screenshot after the run's end would never be taken.
    for (const Screenshot& shot : o.screenshots)
        if (o.seconds && shot.atSeconds > *o.seconds + 1e-9)
            return fail("--screenshot " + shotName(shot) +
                        " comes after the run's end (--seconds " + secondsText(*o.seconds) + ")");
    if (o.exportProgress || o.importProgress) {
        // Moving progress runs no game: of the rest only the file it moves from or to counts.
        if (o.exportProgress && o.importProgress)
            return fail("--export-progress and --import-progress cannot go together");
        const char* moving = o.exportProgress ? "--export-progress" : "--import-progress";
        // --import-progress takes a value and so is in the set itself; it has to be let through
        // along with --store. The set is sorted, so of several unwanted options the first by name
        // is reported: with --seed and --fps the message names --fps.
        for (const std::string& option : given)
            if (option != "--store" && option != "--import-progress")
                return fail(option + " cannot go with " + moving + ": no game is run");
        // Flags are missing from the set, so the loop above cannot catch these four.
        if (o.headless || o.autoplay || o.monkey || o.fullscreen)
            return fail(std::string("--export-progress and --import-progress run no game: ") +
                        "leave out --headless, --autoplay, --monkey and --fullscreen");
    }
    if (o.replay) {
        // A replay is the recorded run: its seed, options, stored values and input.
        if (!o.headless) return fail("--replay plays a recording back headless: add --headless");
        // Options whose field shows by itself that they were used are tested by that field, those
        // with a plain default by the set. --trace, --screenshot and --seconds have no row because
        // they may go with a replay. A new option that would change the recorded run needs a row
        // here.
        const std::pair<bool, const char*> taken[] = {{o.commandFile.has_value(), "--script"},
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
                                                      {given.count("--locale") > 0, "--locale"},
                                                      {o.clock.has_value(), "--clock"},
                                                      {given.count("--net") > 0, "--net"},
                                                      {given.count("--ads") > 0, "--ads"}};
        // The first row that holds names the refusal, so the order of the rows decides which of
        // several options is reported.
        for (auto [set, option] : taken)
            if (set)
                return fail(std::string(option) +
                            " cannot go with --replay: the recording holds the run's own");
    }
    return o;
}

std::string usage() {
    // The paths are worked out at each call, so the help shows the default places on this machine;
    // a --store on the same command line does not change them.
    const std::string settingsFile = settings::defaultFile().string();
    const std::string progressFile = (paths::dataDirectory() / "progress.db").string();
    const std::string replaysDir = (paths::dataDirectory() / "replays").string();
    // The option lists come from the table, the rest from raw strings, whose line breaks and
    // leading spaces are printed exactly as they stand: indenting them in the source would shift
    // the help.
    return "Usage: zarvella [options]\n\n"
           "Starts the game in a window, or with --headless on a virtual clock.\n\n" +
           optionLines(OptionGroup::Any) + "\nHeadless runs:\n" +
           optionLines(OptionGroup::Headless) + R"(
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
                KEY=VALUE lines; font, probeUrl, probeTimeout, reminders=on|off,
                reducedMotion, noFlashing, toggleFlying, shapedShots (=1),
                interfaceScale (=100, 125 or 150), ...
  progress      )" +
           progressFile + R"(
  replays       )" +
           replaysDir + R"(
                the last )" +
           std::to_string(kKeptReplays) + R"( plays in the window, one file each (--replay FILE)
)";
}

std::string versionLine() {
    // Beginning with a std::string makes each + append text; two literals could not be added. The
    // line break is included because main prints the result as it is.
    return std::string("zarvella ") + ZV_VERSION + "\n";
}

}  // namespace zv::app
