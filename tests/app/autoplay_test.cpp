// The bot wins level 1 in most games, and plays a campaign the way a player would: it goes
// on to the next level after a win, answers a loss with the video's revive, a replay or a
// skip, closes the pop-ups in its way, and taps only buttons a finger could reach.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/run_game.h"

namespace zv::test {
namespace {

// Hits the dragon again and again in its second play, until it has lost.
std::string hitsInTheSecondPlay() {
    std::string script;
    for (double t = 40; t < 52; t += 0.25) script += std::to_string(t) + " hit\n";
    return script;
}

TEST(Autoplay, PlaysACampaignByTapsAlone) {
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto run = runGame(
            {"--autoplay", "--net", "up", "--seconds", "240", "--seed", std::to_string(seed)},
            hitsInTheSecondPlay());
        ASSERT_TRUE(run.ok()) << run.err;

        int wins = 0, losses = 0, answered = 0, next = 0;
        bool ended = false, lost = false;
        for (const Json& e : run.trace) {
            const std::string ev = e.value("ev", "");
            if (ev == "analytics" && e.value("status", "") == "Complete") {
                wins++;
                ended = true;
            } else if (ev == "analytics" && e.value("status", "") == "Fail") {
                losses++;
                lost = true;
            } else if (ev == "tap" && e.value("by", "") == "autoplay") {
                // A tap by the bot always lands on a button that takes it.
                ASSERT_TRUE(e.contains("obj")) << e.dump();
                const std::string obj = e["obj"];
                if (obj == "nextLevelBtn") {
                    EXPECT_TRUE(ended) << "the next level without a win";
                    next++;
                    ended = false;
                }
                // The revive is offered as the dragon falls; the replay and the skip
                // once the play is lost.
                if (obj == "reviveBtn") answered++;
                if (obj == "replayBtn" || obj == "skipLevelBtn") {
                    EXPECT_TRUE(lost) << obj << " without a loss";
                    answered++;
                    lost = false;
                }
            }
        }
        EXPECT_GE(wins, 3);
        EXPECT_GE(next, wins - 1);  // the last win may end the run on its screen
        EXPECT_GE(losses, 1);
        EXPECT_GE(answered, 1);
        // After the loss the campaign went on: more wins came after the hits.
        EXPECT_GE(run.finalState().value("currentLevel", 0), 3);
    }
}

// The bot presses play and steers by touch alone; it should win level 1 in most runs,
// and nothing the play makes should pile up however long it goes on.
TEST(Autoplay, WinsLevelOneInMostSeeds) {
    int won = 0;
    for (int seed = 1; seed <= 5; ++seed) {
        auto run = runGame({"--autoplay", "--seconds", "60", "--seed", std::to_string(seed)});
        ASSERT_TRUE(run.ok()) << run.err;
        bool complete = run.first("analytics", [](const Json& e) {
            return e["status"] == "Complete";
        }) != nullptr;
        won += complete;
        const Json& objects = run.finalState()["objects"];
        EXPECT_LT(objects.value("Enemy", 0), 40) << "seed " << seed;
        EXPECT_LT(objects.value("EnemyBullet", 0), 40) << "seed " << seed;
        EXPECT_LT(objects.value("Coin1", 0), 40) << "seed " << seed;
        std::printf("seed %d: %s\n", seed, complete ? "level 1 completed" : "not completed");
    }
    EXPECT_GE(won, 3);
}

}  // namespace
}  // namespace zv::test
