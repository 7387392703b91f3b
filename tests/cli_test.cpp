// The command line as a player meets it: --version, -h and --help, unknown options.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "tests/support/run_game.h"
#include "tests/support/shell.h"
#include "tests/support/window_game.h"

namespace zv {
namespace {

using test::shell;

TEST(CommandLine, VersionPrintsTheVersionAndStops) {
    auto run = shell(std::string(ZV_BINARY) + " --version");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string("zarvella ") + ZV_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

TEST(CommandLine, HelpNamesTheKeysTheFilesAndTheScriptCommands) {
    auto longForm = shell(std::string(ZV_BINARY) + " --help");
    auto shortForm = shell(std::string(ZV_BINARY) + " -h");
    EXPECT_EQ(longForm.exitCode, 0);
    EXPECT_EQ(shortForm.exitCode, 0);
    EXPECT_EQ(longForm.out, shortForm.out);
    for (const char* part : {"Usage: zarvella", "--version", "Escape", "F11", "Space",
                             "settings.ini", "progress.db", "press NAME", "touch down|up"})
        EXPECT_NE(longForm.out.find(part), std::string::npos) << part;
}

TEST(CommandLine, AnUnknownOptionIsNamedAsUnknown) {
    for (const std::string args : {"--bogus", "--bogus 3", "--bogus=3", "--headless --bogus"}) {
        SCOPED_TRACE(args);
        auto run = shell(std::string(ZV_BINARY) + " " + args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("unknown option --bogus"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("needs a value"), std::string::npos) << run.err;
    }
    // A known option without its value still says so.
    auto run = shell(std::string(ZV_BINARY) + " --seed");
    EXPECT_NE(run.err.find("--seed needs a value"), std::string::npos) << run.err;
}

// Without a display the game neither hangs on an invisible window nor spins: it says
// what to do and stops. A driver asked for by name is still used.
TEST(CommandLine, WithoutADisplayTheGameSaysSoAndStops) {
    const auto dir = test::makeTempDir();
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME='" +
                            dir->string() + "/data' XDG_CONFIG_HOME='" + dir->string() +
                            "/config' ALSOFT_DRIVERS=null ";
    auto run = shell(env + "timeout 60 " + ZV_BINARY);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.err, "no display: run it with --headless\n");

    auto asked = shell(env + "SDL_VIDEODRIVER=offscreen timeout 60 " + test::gameCommand() +
                       " --seconds 0.3");
    EXPECT_EQ(asked.exitCode, 0) << asked.err;
}

}  // namespace
}  // namespace zv
