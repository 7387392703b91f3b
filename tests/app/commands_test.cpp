// The runner's commands as a --script file gives them: read with their comments, sorted
// stably by time, and a malformed line or a missing file refused before the first frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/commands.h"
#include "backends/common/sqlite_store.h"
#include "tests/support/files.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::runGame;

TEST(Commands, CommandsAreReadWithCommentsAndSortedStablyByTime) {
    std::string error;
    auto commands = app::parseCommands(
        "# a comment line\n"
        "\n"
        "2 press levelBtnParents[4]   # the fifth level\n"
        "0.5 touch down\n"
        "  2 key Left Shift\r\n"
        "1 ad watch\n"
        "2 dump\n"
        "0 net up\n"
        "3 quit\n"
        "2.5 tap 960 580.5",
        &error);
    ASSERT_TRUE(commands) << error;
    using Kind = app::Command::Kind;
    std::vector<std::tuple<double, Kind, std::string, int>> got;
    for (auto& c : *commands) got.emplace_back(c.at, c.kind, c.argument, c.line);
    std::vector<std::tuple<double, Kind, std::string, int>> expected = {
        {0, Kind::NetUp, "", 8},         {0.5, Kind::TouchDown, "", 4},
        {1, Kind::AdWatch, "", 6},       {2, Kind::Press, "levelBtnParents[4]", 3},
        {2, Kind::Key, "Left Shift", 5}, {2, Kind::Dump, "", 7},
        {2.5, Kind::Tap, "", 10},        {3, Kind::Quit, "", 9},
    };
    EXPECT_EQ(got, expected);
    // The tuples leave out the coordinates, so the tap, seventh once sorted, is checked here.
    // 580.5 has an exact binary form, which makes plain equality sound.
    EXPECT_EQ(commands->at(6).x, 960);
    EXPECT_EQ(commands->at(6).y, 580.5f);
    // An empty script is a valid one with no commands, not an error.
    EXPECT_TRUE(app::parseCommands("", &error).value().empty());
}

TEST(Commands, AMalformedLineIsAnErrorNamingItsLineNumber) {
    // Each script is paired with the words its error must begin with. A time of `nan` has to be
    // refused because it compares false with every number, which would leave the sort by time
    // without a valid order.
    const std::pair<const char*, const char*> cases[] = {
        {"0 dump\n1 jump\n", "script line 2"},
        {"0 dump\n\n# note\n-1 dump\n", "script line 4"},
        {"x dump\n", "script line 1"},
        {"1.5\n", "script line 1"},
        {"1 touch sideways\n", "script line 1"},
        {"1 touch\n", "script line 1"},
        {"0 net\n", "script line 1"},
        {"0 ad close\n", "script line 1"},
        {"0 press\n", "script line 1"},
        {"0 dump now\n", "script line 1"},
        {"0 quit 3\n", "script line 1"},
        {"nan hit\n", "script line 1"},
        {"1 tap 10\n", "script line 1"},
        {"1 tap left top\n", "script line 1"},
        {"1 tap 10 20 30\n", "script line 1"},
        {"1 tap 1921 20\n", "script line 1"},
        {"1 tap 10 -1\n", "script line 1"},
    };
    for (auto [text, named] : cases) {
        std::string error;
        EXPECT_FALSE(app::parseCommands(text, &error)) << text;
        EXPECT_EQ(error.rfind(named, 0), 0u) << text << " → " << error;
    }
}

TEST(Commands, AMalformedScriptStopsTheRunBeforeTheFirstFrameAndLeavesTheStoreAlone) {
    auto first = runGame({"--seconds", "0.1", "--set", "totalCoins=7"});
    ASSERT_TRUE(first.ok()) << first.err;
    const std::string before = test::readFile(first.store);

    // The first two lines are well formed, so a runner that carried out commands as it read them
    // would leave events in the trace, and one that applied `--set` first would store 99.
    auto run =
        runGame({"--store", first.store.string(), "--set", "totalCoins=99", "--seconds", "1"},
                "0 dump\n0.5 touch down\n1 fly away\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("script line 3"), std::string::npos) << run.err;
    EXPECT_TRUE(run.trace.empty()) << run.out;
    // The bytes are compared before SqliteStore opens the file, so nothing that opening does can
    // affect the result.
    EXPECT_EQ(test::readFile(first.store), before);
    EXPECT_EQ(SqliteStore(first.store).get("totalCoins"), 7);

    auto missing = runGame({"--script", (first.dir / "no such script").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("no such script"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(missing.store));
}

}  // namespace
}  // namespace zv
