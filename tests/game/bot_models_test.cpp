// The bots that play like a person (--bot): each plays a campaign by taps alone, plays the
// same again from a recording, and the command line and recordings name only bots there are.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_game.h"
#include "tests/support/shell.h"

namespace fs = std::filesystem;

namespace zv::test {
namespace {

ShellResult game(const std::string& args) {
    return shell(std::string(ZV_BINARY) + " " + args);
}

// A person's bot loses lives, revives, replays and skips: every one of those paths runs in
// some of these games, and each game replays to its trace byte for byte.
TEST(BotModels, PlayACampaignByTapsAndReplayAsRecorded) {
    for (const char* bot : {"quick", "typical", "slow"})
        for (int seed : {2, 7}) {
            SCOPED_TRACE(std::string(bot) + " bot, seed " + std::to_string(seed));
            const auto dir = makeTempDir();
            const fs::path file = *dir / "run.replay";
            const RunResult run =
                runGame({"--autoplay", "--bot", bot, "--net", "up", "--seconds", "150", "--seed",
                         std::to_string(seed), "--record", file.string()});
            ASSERT_TRUE(run.ok()) << run.err;
            int wins = 0, taps = 0;
            for (const Json& e : run.trace) {
                const std::string ev = e.value("ev", "");
                if (ev == "analytics" && e.value("status", "") == "Complete") wins++;
                if (ev == "tap" && e.value("by", "") == "autoplay") {
                    taps++;
                    EXPECT_TRUE(e.contains("obj")) << "a tap on no button: " << e.dump();
                }
            }
            EXPECT_GE(wins, 1);
            EXPECT_GE(taps, 2);  // play, then the next level or an answer to a loss

            std::ifstream in(file);
            const std::string recorded{std::istreambuf_iterator<char>(in), {}};
            EXPECT_NE(recorded.find("\nbot " + std::string(bot) + "\n"), std::string::npos);
            const ShellResult again = game("--headless --trace - --replay '" + file.string() + "'");
            EXPECT_EQ(again.exitCode, 0) << again.err;
            EXPECT_TRUE(again.out == run.rawTrace()) << "the replay went another way";
        }
}

TEST(BotModels, OnlyABotThereIsIsTaken) {
    struct Case {
        std::string args, message;
    };
    const Case cases[] = {
        {"--headless --autoplay --bot lazy",
         "--bot: 'lazy' is not perfect, quick, typical or slow"},
        {"--headless --autoplay --bot ''", "is not perfect, quick, typical or slow"},
        {"--headless --bot slow", "--bot says how the bot of --autoplay plays: add --autoplay"},
        {"--headless --autoplay --bot", "--bot needs a value"},
        {"--headless --bot slow --replay x.replay", "--bot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellResult run = game(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// A recording names its bot among its first lines; one naming a bot this game has not is
// refused before anything plays, and one of the perfect bot reads as it always did.
TEST(BotModels, ARecordingNamesItsBot) {
    const auto dir = makeTempDir();
    const fs::path perfect = *dir / "perfect.replay";
    const RunResult run =
        runGame({"--autoplay", "--seconds", "3", "--seed", "4", "--record", perfect.string()});
    ASSERT_TRUE(run.ok()) << run.err;
    std::ifstream in(perfect);
    std::string recorded{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(recorded.find("\nbot "), std::string::npos) << "the perfect bot has no line";

    const std::size_t autoplay = recorded.find("autoplay 1\n");
    ASSERT_NE(autoplay, std::string::npos);
    recorded.insert(autoplay + 11, "bot daydreaming\n");
    const fs::path unknown = *dir / "unknown.replay";
    std::ofstream(unknown) << recorded;
    const ShellResult again = game("--headless --replay '" + unknown.string() + "'");
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("bot must name one of the bots of --bot"), std::string::npos)
        << again.err;
}

}  // namespace
}  // namespace zv::test
