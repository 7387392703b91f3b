// The difficulty tool with the bots that play like a person beside the perfect one: each
// bot's games, its own table, and a person who loses where the perfect bot does not.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shell.h"

namespace fs = std::filesystem;

namespace zv::test {
namespace {

TEST(DifficultyBots, EachBotPlaysEveryGameAndHasItsOwnTable) {
    const fs::path out =
        fs::temp_directory_path() / ("zv_difficulty_bots_" + std::to_string(getpid()));
    fs::remove_all(out);
    const ShellResult run =
        shell(std::string(ZV_DIFFICULTY_TOOL) + " --game " + ZV_BINARY +
              " --bots slow,perfect --levels 9-10 --seeds 4 --jobs 4 --out " + out.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // level,seed,outcome,seconds,lives_lost,revives,bot
    std::map<std::string, int> games, livesLost;
    std::ifstream csv(out / "games.csv");
    std::string line;
    std::getline(csv, line);
    while (std::getline(csv, line)) {
        std::vector<std::string> field;
        std::istringstream row(line);
        for (std::string f; std::getline(row, f, ',');) field.push_back(f);
        ASSERT_EQ(field.size(), 7u) << line;
        games[field[6]]++;
        livesLost[field[6]] += std::stoi(field[4]);
    }
    EXPECT_EQ(games, (std::map<std::string, int>{{"perfect", 8}, {"slow", 8}}));
    // Late to see and to act, a person loses lives that the perfect bot keeps.
    EXPECT_GT(livesLost["slow"], livesLost["perfect"]);

    // A table for each bot, in the order they were asked for.
    std::ifstream md(out / "difficulty.md");
    std::vector<std::string> headings;
    while (std::getline(md, line))
        if (line.rfind("### ", 0) == 0) headings.push_back(line);
    EXPECT_EQ(headings, (std::vector<std::string>{"### The slow bot", "### The perfect bot"}));
    EXPECT_TRUE(fs::exists(out / "difficulty.png"));
    fs::remove_all(out);
}

}  // namespace
}  // namespace zv::test
