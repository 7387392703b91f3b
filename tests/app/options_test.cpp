// The command line: every option read, malformed ones named, and the one table of options
// that --help is written from held against the README's list and the man page's OPTIONS.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "tests/support/files.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::runGame;

// The strings are taken by value because argv points into them. The program name goes in before
// any pointer is taken, since inserting moves the strings and would leave earlier pointers
// dangling.
std::optional<app::RunOptions> parse(std::vector<std::string> args, std::string* error) {
    args.insert(args.begin(), "zarvella");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app::parseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, EveryOptionIsRead) {
    std::string error;
    // Both ways of giving a value are used, "--fps=30" in one argument and "--seed", "42" in two.
    // The values differ from the defaults checked at the end, so an option that was ignored would
    // be noticed.
    auto o = parse({"--headless",
                    "--seed",
                    "42",
                    "--fps=30",
                    "--seconds",
                    "2.5",
                    "--store",
                    "/tmp/p.db",
                    "--script",
                    "-",
                    "--trace",
                    "out.jsonl",
                    "--set",
                    "totalCoins=-5",
                    "--set",
                    "HighestUnlockedLevel=3",
                    "--gpu",
                    "OpenGL ES 2.0",
                    "--clock",
                    "2024-02-29T23:59",
                    "--net",
                    "up",
                    "--ads",
                    "none",
                    "--autoplay",
                    "--screenshot",
                    "1.5=a.png",
                    "--option",
                    "probeUrl=http://x/",
                    "--fullscreen"},
                   &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->fps, 30);
    EXPECT_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->store, "/tmp/p.db");
    EXPECT_EQ(o->commandFile, "-");
    EXPECT_EQ(o->trace, "out.jsonl");
    // A repeated --set adds to the list in the order given, and the value may be negative.
    EXPECT_EQ(o->sets, (std::vector<std::pair<std::string, std::int32_t>>{
                           {"totalCoins", -5}, {"HighestUnlockedLevel", 3}}));
    EXPECT_EQ(o->gpu, "OpenGL ES 2.0");
    EXPECT_EQ(o->clock, "2024-02-29T23:59");
    EXPECT_TRUE(o->netUp);
    EXPECT_FALSE(o->adsReady);
    EXPECT_TRUE(o->autoplay);
    ASSERT_EQ(o->screenshots.size(), 1u);
    // The argument "1.5=a.png" is split at the equals sign: the time in seconds before it, the
    // path after it.
    EXPECT_EQ(o->screenshots[0].atSeconds, 1.5);
    EXPECT_EQ(o->screenshots[0].path, "a.png");
    EXPECT_EQ(o->settings,
              (std::vector<std::pair<std::string, std::string>>{{"probeUrl", "http://x/"}}));
    EXPECT_TRUE(o->fullscreen);

    // With no arguments but the program name, parsing still succeeds and leaves the defaults.
    auto defaults = parse({}, &error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->seed, 1u);
    EXPECT_EQ(defaults->fps, 60);
    EXPECT_EQ(defaults->gpu, "OpenGL ES 3.0");
    EXPECT_FALSE(defaults->netUp);
    EXPECT_TRUE(defaults->adsReady);
    EXPECT_FALSE(defaults->seconds);
}

struct BadOptions {
    std::vector<std::string> args;
    // For a known option this is its name; for an unknown option or a stray word it is the
    // argument itself.
    std::string named;  // what the message must name
};

// The next test but one picks rows 0, 8 and 20 by index, so a row added before those changes what
// it runs. The coin value 4000000000 is a well-formed number, but lies above the 32-bit maximum of
// 2147483647.
const BadOptions kBadOptions[] = {
    {{"--seed", "x"}, "--seed"},
    {{"--seed", "-1"}, "--seed"},
    {{"--fps", "0"}, "--fps"},
    {{"--fps", "60.5"}, "--fps"},
    {{"--seconds", "-1"}, "--seconds"},
    {{"--seconds", "inf"}, "--seconds"},
    {{"--set", "totalCoins"}, "--set"},
    {{"--set", "=4"}, "--set"},
    {{"--set", "totalCoins=4000000000"}, "--set"},
    {{"--set", "totalCoins=1.5"}, "--set"},
    // A name the game never saves would make the store look damaged at its next start.
    {{"--set", "HighestUnlokkedLevel=3"}, "--set"},
    {{"--set", "isSkinsUnlocked01=1"}, "--set"},
    {{"--clock", "2026-02-30T10:00"}, "--clock"},
    {{"--clock", "2026-01-01 10:00"}, "--clock"},
    {{"--clock", "2026-01-01T24:00"}, "--clock"},
    {{"--net", "sideways"}, "--net"},
    {{"--ads", "maybe"}, "--ads"},
    {{"--screenshot", "shot.png"}, "--screenshot"},
    {{"--screenshot", "-1=shot.png"}, "--screenshot"},
    {{"--option", "novalue"}, "--option"},
    {{"--headless=yes"}, "--headless"},
    {{"--seed"}, "--seed"},
    {{"--colour", "red"}, "--colour"},
    {{"stray"}, "stray"},
};

// Both halves matter: no options come back, and the message holds the text from the row, so a
// general complaint would not pass.
TEST(Options, AMalformedValueIsAnErrorNamingTheOption) {
    for (const BadOptions& bad : kBadOptions) {
        std::string error;
        EXPECT_FALSE(parse(bad.args, &error)) << bad.args[0];
        EXPECT_NE(error.find(bad.named), std::string::npos) << error;
    }
}

TEST(Options, TheGameRefusesABadCommandLineBeforeTouchingTheStore) {
    // These rows are a value that is no number, one out of range, and a flag given a value. A row
    // that ends in an option without its value would not do, because the --set appended below
    // would then follow it.
    for (const BadOptions& bad : {kBadOptions[0], kBadOptions[8], kBadOptions[20]}) {
        std::vector<std::string> args = bad.args;
        // A valid --set comes after the bad option. Had the run begun, it would have had something
        // to store, so the missing store file shows that nothing was applied.
        args.insert(args.end(), {"--set", "totalCoins=9"});
        auto run = runGame(args, "0 dump\n");
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find(bad.named), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage"), std::string::npos) << run.err;
        EXPECT_TRUE(run.trace.empty()) << run.out;
        EXPECT_FALSE(fs::exists(run.store)) << bad.args[0];
    }
}

// How an option is written where it is listed: "--seed N", "-h, --help".
std::string written(const app::OptionEntry& option) {
    std::string form;
    if (!option.shortName.empty()) form = std::string(option.shortName) + ", ";
    form += option.name;
    // An option without a value ends at its name, with no trailing space, because these forms are
    // compared with the two lists character by character.
    if (!option.value.empty()) form += " " + std::string(option.value);
    return form;
}

// The README's option list: the paragraph that begins "Options", each `-…` in backquotes.
std::vector<std::string> readmeOptions() {
    const std::string readme = test::readFile(fs::path(ZV_SOURCE_DIR) / "README.md");
    const std::size_t begin = readme.find("\nOptions (");
    // An empty list makes the comparison with the table fail, so a README whose paragraph was
    // renamed is reported and not passed over.
    if (begin == std::string::npos) return {};
    // The search starts on the newline just before "Options", so a blank line above the paragraph
    // does not end it. If no blank line follows, the paragraph runs to the end of the file.
    const std::string paragraph = readme.substr(begin, readme.find("\n\n", begin) - begin);
    std::vector<std::string> forms;
    for (std::size_t open = paragraph.find('`'); open != std::string::npos;) {
        const std::size_t close = paragraph.find('`', open + 1);
        std::string quoted = paragraph.substr(open + 1, close - open - 1);
        // A form may be wrapped inside its backquotes: "--seed", a newline and "N" become "--seed
        // N" again.
        std::replace(quoted.begin(), quoted.end(), '\n', ' ');
        // Other quoted text in the paragraph is passed over, and so is a lone "-", which is a
        // value and not an option.
        if (quoted.size() > 1 && quoted[0] == '-' && quoted.rfind("zarvella", 0) != 0)
            forms.push_back(quoted);
        open = paragraph.find('`', close + 1);
    }
    return forms;
}

// The man page's OPTIONS: the line after each .TP, its macro and roff's escapes taken off.
std::vector<std::string> manPageOptions() {
    std::istringstream page(test::readFile(fs::path(ZV_SOURCE_DIR) / "dist/zarvella.6"));
    std::vector<std::string> forms;
    bool inOptions = false, afterTag = false;
    for (std::string line; std::getline(page, line);) {
        // Each section heading sets the flag anew, so the heading after OPTIONS ends the
        // collecting and tags in other sections are left out.
        if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
        if (!inOptions) continue;
        if (afterTag) {
            // Drops the macro up to the first space; a line without a space is kept whole, since
            // npos + 1 is 0. For example, .BI "\-\-seed " N leaves "\-\-seed " N, which the next
            // steps turn into --seed N.
            std::string text = line.substr(line.find(' ') + 1), form;
            std::erase(text, '"');
            // Takes off only the backslash of each pair, so the dash stays.
            for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
            std::istringstream words(text);
            // Removing the quotes can leave two spaces in a row; joining the words anew leaves
            // one, as in the table's forms.
            for (std::string word; words >> word;) form += (form.empty() ? "" : " ") + word;
            forms.push_back(form);
        }
        // Set after the check above, so it applies to the following line and lasts for that line
        // only.
        afterTag = line == ".TP";
    }
    return forms;
}

// Used in failure messages: each form goes on a line of its own, and an empty list adds nothing.
std::string listed(const std::vector<std::string>& forms) {
    std::string text;
    for (const std::string& form : forms) text += "\n  " + form;
    return text;
}

// --help is written from the option table; the README and the man page are written by hand,
// so each of their lists must name the table's options, with the table's value forms, in its
// order. A new option goes into app/options.cpp's table and then into these two lists.
TEST(Options, TheReadmeAndTheManPageListTheOptionsOfTheTable) {
    std::vector<std::string> table;
    std::set<std::string_view> names;
    for (const app::OptionEntry& option : app::optionTable()) {
        table.push_back(written(option));
        // insert() reports false in its second member when the name is already in the set, which
        // is how a repeated entry is found.
        EXPECT_TRUE(names.insert(option.name).second) << option.name << " is in the table twice";
        EXPECT_EQ(option.name.rfind("--", 0), 0u) << option.name;
        // An equals sign divides name from value in arguments such as "--fps=30", so a name must
        // not contain one.
        EXPECT_EQ(option.name.find('='), std::string_view::npos) << option.name;
    }
    // Comparing whole vectors checks the wording, the number and the order of the options at once,
    // so an entry that is missing, extra or moved fails.
    EXPECT_EQ(readmeOptions(), table)
        << "README.md lists:" << listed(readmeOptions()) << "\nthe table holds:" << listed(table);
    EXPECT_EQ(manPageOptions(), table) << "dist/zarvella.6 lists:" << listed(manPageOptions())
                                       << "\nthe table holds:" << listed(table);
}

}  // namespace
}  // namespace zv
