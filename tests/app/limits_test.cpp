// Inputs with limits and writes that fail: scripts and settings files of bounded size
// and line length, timeouts and clocks within range, coin and level sums that hold at
// the ends of the 32-bit range, and a trace or screenshot that did not reach the disk.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "app/commands.h"
#include "app/options.h"
#include "backends/common/settings_source.h"
#include "platform/settings.h"
#include "state/Saturate.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::runGame;

// Each bad script goes through a whole run, which must be refused before it starts: exit code 2,
// exactly one newline on stderr, an empty trace and no store file.
TEST(Limits, ScriptsThatAreNoTextFileOrTooLongStopTheRunWithOneLine) {
    auto dir = test::makeTempDir();
    std::ofstream(*dir / "long-line.txt") << "1 dump\n2 press " << std::string(5000, 'x') << "\n";
    {
        std::ofstream big(*dir / "big.txt");
        // Every line here is short and valid, so only the total size can be the reason for the
        // refusal: 7 bytes times 200000 is 1400000 bytes.
        for (int i = 0; i < 200000; ++i) big << "1 dump\n";
    }
    // /dev/zero has no end and no newline, so the reader has to stop by its own count; waiting for
    // the end of the file or of a line would hang the test.
    const struct {
        std::string path, says;
    } cases[] = {
        {dir->string(), "is a directory"},
        {"/dev/zero", "longer than"},
        {(*dir / "big.txt").string(), "longer than"},
        {(*dir / "long-line.txt").string(), "line 2: longer than 4096 characters"},
        {(*dir / "missing.txt").string(), "No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto run = runGame({"--script", c.path, "--seconds", "1"});
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.trace.empty());
        EXPECT_FALSE(fs::exists(run.store));
    }
}

TEST(Limits, ASettingsFileOfJunkSaysSoInAFewLinesAndATooLargeOneIsNotRead) {
    auto dir = test::makeTempDir();
    {
        std::ofstream junk(*dir / "junk.ini");
        // With the 5000-character key below, 2001 lines are bad. Three are reported one by one and
        // the rest as a sum, 2001 - 3 = 1998, which makes the four lines of stderr expected
        // further down. The font line comes last to show that reading goes on past the junk.
        for (int i = 0; i < 2000; ++i) junk << "junk\n";
        junk << std::string(5000, 'k') << "=long\nfont=/fonts/a.ttf\n";
    }
    settings::FileSettings junk({}, *dir / "junk.ini");
    // The capture starts after the constructor and before the first lookup, so the messages
    // counted are those printed while text() runs.
    testing::internal::CaptureStderr();
    EXPECT_EQ(junk.text("font", "default"), "/fonts/a.ttf");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 4) << err;
    EXPECT_NE(err.find("1998 more line(s) skipped"), std::string::npos) << err;

    {
        std::ofstream big(*dir / "big.ini");
        // All the lines are valid settings, 1800000 bytes together. Getting "default" back
        // therefore shows that a file over the limit is dropped whole, not used up to the limit.
        for (int i = 0; i < 100000; ++i) big << "font=/fonts/b.ttf\n";
    }
    settings::FileSettings big({}, *dir / "big.ini");
    testing::internal::CaptureStderr();
    EXPECT_EQ(big.text("font", "default"), "default");
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("longer than"), std::string::npos) << err;
}

TEST(Limits, ANumberSettingOutsideItsRangeIsHeldAtTheNearerEndOnce) {
    const struct {
        const char* value;
        double expected;
        bool said;
    } cases[] = {{"1e308", 30, true},
                 {"0", 0.1, true},
                 {"-5", 0.1, true},
                 {"2.5", 2.5, false},
                 {"30", 30, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        settings::FileSettings settings({{"probeTimeout", c.value}}, "/nonexistent/settings.ini");
        testing::internal::CaptureStderr();
        EXPECT_EQ(settings.number("probeTimeout", 3, 0.1, 30), c.expected);
        // The second call must give the same number without a second message, which is why one
        // newline is expected for a held value. 30 itself lies within the range and is not
        // reported.
        EXPECT_EQ(settings.number("probeTimeout", 3, 0.1, 30), c.expected);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.said ? 1 : 0) << err;
    }
}

// The cases sit on both sides of each end, a minute apart at 1970, and add a leap day that exists
// in 2024 but not in 2023 and a negative hour. Each refusal has to mention the range of years,
// even where the day or the hour is what is wrong.
TEST(Limits, ClocksAreTimesInTheYears1970To9999) {
    const struct {
        const char* clock;
        bool ok;
    } cases[] = {{"-001-01-01T00:00", false}, {"1969-12-31T23:59", false},
                 {"0000-01-01T00:00", false}, {"1970-01-01T00:00", true},
                 {"9999-12-31T23:59", true},  {"2024-02-29T12:00", true},
                 {"2023-02-29T12:00", false}, {"2026-01-01T-1:00", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        // parseOptions takes pointers to writable characters, so the arguments are held in strings
        // that outlive the call instead of being passed as literals.
        std::string argv0 = "zarvella", name = "--clock", value = c.clock;
        char* argv[] = {argv0.data(), name.data(), value.data(), nullptr};
        std::string error;
        EXPECT_EQ(app::parseOptions(3, argv, &error).has_value(), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find("1970 to 9999"), std::string::npos) << error;
        }
    }
}

TEST(Limits, CoinAndLevelSumsHoldAtTheEndsOfTheRange) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t a;
        // The second operand is 64 bits wide and may be negative. For example, (most - 5) + 10 is
        // 5 past the top and gives most, while least + most is exactly -1 and must come through
        // unchanged.
        std::int64_t b, sum;
    } cases[] = {{most, 1, most},    {most - 5, 10, most}, {most, most, most},
                 {least, -1, least}, {1250, 40, 1290},     {0, 0, 0},
                 {least, most, -1},  {100, -250, -150}};
    for (const auto& c : cases) EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    // The cast comes before the multiplication so that the product, 10737418235, is formed in 64
    // bits; in 32 bits it would overflow before saturated() saw it.
    EXPECT_EQ(saturated(std::int64_t{most} * 5), most);
}

TEST(Limits, ABalanceAndALevelAtTheTopStayThereWhenALevelIsWonOrSkipped) {
    // Winning raises the highest level; skipping raises it and banks the level's coins.
    const char* scripts[] = {
        "1.5 press PlayBtnFunc\n2 key W\n5 press nextLevelBtn\n",
        "1.5 press PlayBtnFunc\n2 hit\n2.5 hit\n3 hit\n3.5 hit\n8.5 press skipLevelBtn\n9 ad "
        "watch\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        auto run = runGame({"--seconds", "10", "--net", "up", "--set", "totalCoins=2147483647",
                            "--set", "HighestUnlockedLevel=2147483647"},
                           script);
        ASSERT_TRUE(run.ok()) << run.err;
        // Counts the writes of the highest level. Without at least one, the final values could be
        // right merely because nothing tried to raise them.
        std::size_t raised = 0;
        for (const auto& e : run.events("store")) {
            // A sum that wrapped past 2147483647 would show up as a negative number, so every
            // stored value is checked, not just the last.
            EXPECT_GE(e["value"].get<std::int64_t>(), 0) << e.dump();
            raised += e["key"] == "HighestUnlockedLevel";
        }
        EXPECT_GE(raised, 1u) << run.out;
        EXPECT_EQ(run.finalState()["totalCoins"], 2147483647);
        EXPECT_EQ(run.finalState()["HighestUnlockedLevel"], 2147483647);
    }
}

// /dev/full can be opened but refuses each write for lack of space, so the failure shows only when
// the trace is written or flushed, not when it is opened.
TEST(WriteFailures, ATraceThatCannotBeWrittenFailsTheRunWithAMessage) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    auto dir = test::makeTempDir();
    auto run =
        runGame({"--trace", "/dev/full", "--seconds", "0.5", "--store", (*dir / "p.db").string()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("cannot write the trace to /dev/full"), std::string::npos) << run.err;
}

TEST(WriteFailures, AScreenshotThatDidNotReachTheDiskIsTracedAsFailedAndFailsTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    auto run = runGame({"--seconds", "0.5", "--screenshot", "0.2=/dev/full"});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("zarvella: no screenshot at 0.2 s in /dev/full: "), std::string::npos)
        << run.err;
    const test::Json* shot = run.first("screenshot");
    ASSERT_NE(shot, nullptr) << run.out;
    EXPECT_EQ((*shot)["ok"], false);
    EXPECT_NE((*shot)["why"].get<std::string>().find("No space left"), std::string::npos);
    // Cleaning up after a failed write must not delete the target, which here is a device and not
    // a file of the game's.
    EXPECT_TRUE(fs::exists("/dev/full"));
}

}  // namespace
}  // namespace zv
