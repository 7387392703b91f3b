// One fixed game pinned by the digest of its trace: the bot's two minutes on seed 3. The
// other tests say what a rule does; this one says that nothing else in the play moved. A
// change of play, meant or not, shows here first, and a meant one is a deliberate update.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_game.h"
#include "tests/support/shell.h"

namespace zv {
namespace {

constexpr const char* kPinnedRun = "--headless --seed 3 --seconds 120 --autoplay --trace";
// sha-256 of that run's trace.
constexpr const char* kPinnedDigest =
    "9a6c4f965839acc8eebd5c44dc012e312fd6c075829e39e385cef762a9a952ac";

TEST(PinnedTrace, TheBotsTwoMinutesOnSeedThreePlayAsPinned) {
    const auto dir = test::makeTempDir();
    const std::string home = dir->string();
    const std::string trace = home + "/trace.jsonl";
    // Folders of its own, although a headless run without --store writes none of the player's.
    const auto run = test::shell("env XDG_DATA_HOME='" + home + "/data' XDG_CONFIG_HOME='" + home +
                                 "/config' XDG_CACHE_HOME='" + home + "/cache' " + ZV_BINARY + " " +
                                 kPinnedRun + " '" + trace + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto digest = test::shell("sha256sum '" + trace + "'");
    ASSERT_EQ(digest.exitCode, 0) << digest.err;
    EXPECT_EQ(digest.out.substr(0, digest.out.find(' ')), kPinnedDigest)
        << "The play of `zarvella " << kPinnedRun << "` has changed. If the change is meant, "
        << "look at what moved (compare that trace with the one of the commit before), then "
        << "put the new digest, `build/release/zarvella " << kPinnedRun
        << " - | sha256sum`, into kPinnedDigest in tests/game/pinned_trace_test.cpp, and say "
        << "in the commit what changed in the play and why.";
}

}  // namespace
}  // namespace zv
