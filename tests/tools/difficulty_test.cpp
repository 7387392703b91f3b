// The difficulty table: what one game's trace says of the bot's first play of its level,
// and the tool that plays levels on seeds and writes the table and the chart.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shell.h"
#include "tools/difficulty_play.h"

namespace fs = std::filesystem;

namespace zv::test {
namespace {

using difficulty::Play;
using difficulty::PlayReader;

// The trace line for a change of the life counter: lives(5, 3) is the text "x 3" at 5 s. The
// reader has to work out losses from one such text to the next.
std::string lives(double t, int n) {
    return R"({"t":)" + std::to_string(t) +
           R"(,"f":1,"ev":"text","obj":"lifeCountText","text":"x )" + std::to_string(n) + R"("})";
}
// The level travels as a string in `p2`, so the reader must turn it into a number to compare it
// with its own.
std::string progress(double t, const char* status, int level) {
    return R"({"t":)" + std::to_string(t) + R"(,"f":1,"ev":"analytics","status":")" + status +
           R"(","p1":"1.0.0","p2":")" + std::to_string(level) + R"("})";
}
std::string tap(double t, const char* obj) {
    return R"({"t":)" + std::to_string(t) + R"(,"f":1,"ev":"tap","x":960,"y":610,"obj":")" + obj +
           R"(","by":"autoplay"})";
}
std::string shown(double t, const char* obj) {
    return R"({"t":)" + std::to_string(t) + R"(,"f":1,"ev":"active","obj":")" + obj +
           R"(","on":true})";
}

// Each trace goes to a reader for level 7. The seconds run from that level's Start to the event
// that decides the play, and lives lost are the sum of the drops in the counter, with no credit
// for rises.
TEST(DifficultyPlay, TheFirstPlayOfTheLevelDecides) {
    struct Case {
        const char* name;
        std::vector<std::string> trace;
        Play::Outcome outcome;
        double seconds;
        int livesLost, revives;
    };
    // In the second case the counter goes 4, 3, 2, 3, 2: three drops, though it ends just two
    // lower, over 22 - 2 = 20 s. With the revive it falls from 4 to 0, is refilled to 4 and falls
    // to 3, so five lives are lost. The replay case ends at 11 - 2 = 9 s, and the later Complete
    // must not turn the loss into a win. In the fifth case the drop to 2 comes before the Start at
    // 4, so it is not counted.
    const Case cases[] = {
        {"a clean win",
         {lives(1, 4), progress(2.5, "Start", 7), progress(30.5, "Complete", 7)},
         Play::Won,
         28,
         0,
         0},
        {"lives lost and one picked up on the way to a win",
         {lives(1, 4), progress(2, "Start", 7), lives(5, 3), lives(6, 2), lives(8, 3), lives(9, 2),
          progress(22, "Complete", 7)},
         Play::Won,
         20,
         3,
         0},
        {"a revive keeps the play going; its countdown's Fail does not end it",
         {lives(1, 4), progress(2, "Start", 7), lives(4, 3), lives(5, 2), lives(6, 1), lives(7, 0),
          tap(8, "reviveBtn"), progress(8, "Fail", 7), lives(10, 4), lives(12, 3),
          progress(40, "Complete", 7)},
         Play::Won,
         38,
         5,
         1},
        {"the replay showing is the loss",
         {lives(1, 4), progress(2, "Start", 7), lives(4, 3), lives(5, 2), lives(6, 1), lives(7, 0),
          progress(11, "Fail", 7), shown(11, "replayBtn"), progress(20, "Complete", 7)},
         Play::Lost,
         9,
         4,
         0},
        {"what comes before the level's own start counts for nothing",
         {lives(1, 4), shown(1.5, "replayBtn"), progress(2, "Complete", 6), lives(2.5, 2),
          lives(3, 4), progress(4, "Start", 7), progress(10, "Complete", 7)},
         Play::Won,
         6,
         0,
         0},
        {"another level's end is not this one's",
         {lives(1, 4), progress(2, "Start", 7), progress(9, "Complete", 8)},
         Play::Unfinished,
         0,
         0,
         0},
        {"a game whose time ran out first",
         {lives(1, 4), progress(2, "Start", 7), lives(50, 3)},
         Play::Unfinished,
         0,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayReader reader(7);
        // The result of read() is ignored on purpose: lines after the deciding one are fed in too,
        // and must leave the play as it was.
        for (const std::string& line : c.trace) reader.read(line);
        EXPECT_EQ(reader.play().outcome, c.outcome);
        EXPECT_NEAR(reader.play().seconds, c.seconds, 1e-6);
        EXPECT_EQ(reader.play().livesLost, c.livesLost);
        EXPECT_EQ(reader.play().revives, c.revives);
    }
}

// The arguments are pasted in unquoted, so the shell splits them at spaces.
std::string tool(const std::string& args) {
    return std::string(ZV_DIFFICULTY_TOOL) + " --game " + ZV_BINARY + " " + args;
}

// A file that cannot be opened gives an empty list, which the size checks of the callers then
// report.
std::vector<std::string> lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(DifficultyTool, PlaysEveryLevelOnEverySeedAndDrawsTheChart) {
    // The process id keeps test processes that run side by side apart; the removal clears what an
    // earlier process with the same id may have left.
    const fs::path out = fs::temp_directory_path() / ("zv_difficulty_" + std::to_string(getpid()));
    fs::remove_all(out);
    ShellResult run =
        shell(tool("--levels 2-3 --seeds 2 --first-seed 4 --jobs 4 --out " + out.string()));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // One line a game, each level on each seed, each play decided within its time.
    std::vector<std::string> games = lines(out / "games.csv");
    // The header and 2 levels times 2 seeds.
    ASSERT_EQ(games.size(), 5u);
    EXPECT_EQ(games[0], "level,seed,outcome,seconds,lives_lost,revives,bot");
    std::vector<std::string> seen;
    for (std::size_t i = 1; i < games.size(); ++i) {
        std::istringstream row(games[i]);
        std::string level, seed, outcome, seconds;
        std::getline(row, level, ',');
        std::getline(row, seed, ',');
        std::getline(row, outcome, ',');
        std::getline(row, seconds, ',');
        seen.push_back(level + "/" + seed);
        EXPECT_TRUE(outcome == "won" || outcome == "lost") << games[i];
        EXPECT_GT(std::stod(seconds), 1) << games[i];
    }
    // Sorting makes the check independent of the order of the rows; as text it works here because
    // levels and seeds have one digit.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"2/4", "2/5", "3/4", "3/5"}));

    std::vector<std::string> table = lines(out / "difficulty.md");
    // A heading, a blank line, the column names, the alignment row and one row for each of the two
    // levels, which therefore sit at 4 and 5.
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0], "### The perfect bot");
    // Level 2 with 2 games: a game that failed to run would lower the second number.
    EXPECT_EQ(table[4].rfind("| 2 | 2 |", 0), 0u) << table[4];
    EXPECT_EQ(table[5].rfind("| 3 | 2 |", 0), 0u) << table[5];

    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image give three bytes a pixel whatever the file holds, which
    // the index below relies on; `channels` gets the file's own count.
    unsigned char* png = stbi_load((out / "difficulty.png").c_str(), &w, &h, &channels, 3);
    ASSERT_TRUE(png);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    // The win-rate bars stand in the top panel, in their green.
    int green = 0;
    for (int y = 90; y < 350; ++y)
        for (int x = 170; x < 1880; ++x) {
            const unsigned char* p = png + (std::size_t(y) * w + x) * 3;
            green += p[0] == 60 && p[1] == 160 && p[2] == 90;
        }
    stbi_image_free(png);
    // The area searched has 260 x 1710 = 444,600 pixels, so this asks that bars are there, not how
    // high they reach.
    EXPECT_GT(green, 1000);
    fs::remove_all(out);
}

TEST(DifficultyTool, ABadCommandLineSaysWhatIsWrong) {
    struct Case {
        std::string args, message;
    };
    // "5-2" fails because the end is checked against the start, and "1-101" because the levels
    // stop at 100. "--seeds" stands last, with nothing after it, while "--fast 1" has a value and
    // so gets as far as the check of its name.
    for (const Case& c :
         {Case{"--levels 5-2", "bad value for --levels"},
          Case{"--levels 1-101", "bad value for --levels"},
          Case{"--seeds 0", "bad value for --seeds"}, Case{"--jobs many", "bad value for --jobs"},
          Case{"--seeds", "missing value"}, Case{"--fast 1", "unknown option"},
          Case{"--bots lazy", "bad value for --bots"},
          Case{"--bots perfect,,slow", "bad value for --bots"},
          Case{"--bots slow,slow", "bad value for --bots"}, Case{"--bots ''", "bad value"}}) {
        ShellResult run = shell(tool(c.args));
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    }
    // Built without tool(), which would name the real binary. The options themselves are valid
    // here, so the refusal comes from the later look for an executable.
    ShellResult missing = shell(std::string(ZV_DIFFICULTY_TOOL) + " --game /nonexistent/zarvella");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("no game binary"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace zv::test
