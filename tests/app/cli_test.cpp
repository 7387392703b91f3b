// The command line as a player meets it: --version, -h and --help, unknown options, refused
// starts and the exit statuses of runs that could not keep all they were asked to.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iostream>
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
    for (const char* words : {"Usage: zarvella", "--version", "Escape", "F11", "Space",
                              "settings.ini", "progress.db", "press NAME", "touch down|up"})
        EXPECT_NE(longForm.out.find(words), std::string::npos) << words;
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

// Without a display the game neither hangs on an invisible window nor spins: it says what
// to do and stops, before it has made art, a progress file or a recording. A driver asked for
// by name is still used.
TEST(CommandLine, WithoutADisplayTheGameSaysSoAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        const char* displays;
        const char* says;
    };
    const Case cases[] = {
        {"none named", "", "no display is named"},
        {"an X display nobody serves", "DISPLAY=:9573", "DISPLAY=:9573 does not answer"},
        {"a Wayland display nobody serves", "WAYLAND_DISPLAY=zarvella-none-9573",
         "WAYLAND_DISPLAY=zarvella-none-9573 does not answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = test::makeTempDir();
        const std::string home = dir->string();
        auto run =
            shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                  std::string(c.displays) + " XDG_RUNTIME_DIR='" + home + "' XDG_DATA_HOME='" +
                  home + "/data' XDG_CACHE_HOME='" + home + "/cache' XDG_CONFIG_HOME='" + home +
                  "/config' ALSOFT_DRIVERS=null timeout 60 " + test::gameCommand());
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.err.rfind("zarvella: cannot open a window: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("; without a display, run it with --headless\n"), std::string::npos)
            << run.err;
        for (const char* made : {"data", "cache", "config"})
            EXPECT_FALSE(std::filesystem::exists(*dir / made)) << made;
    }

    const auto dir = test::makeTempDir();
    auto asked = shell(
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "
        "XDG_DATA_HOME='" +
        dir->string() + "/data' XDG_CACHE_HOME='" + dir->string() +
        "/cache' ALSOFT_DRIVERS=null timeout 60 " + test::gameCommand() + " --seconds 0.3");
    EXPECT_EQ(asked.exitCode, 0) << asked.err;
}

// Whether a run did all it was asked to shows in its exit status and in one line on standard
// error: 2 for a request that cannot be met (nothing runs, or a screenshot is missing), 1
// for a run whose trace, recording or saved progress is not whole, 0 for the rest. A full
// disk is a small tmpfs where one can be mounted (as root, or in a user namespace), and
// /dev/full everywhere.
TEST(CommandLine, ExitStatusesSayWhatARunCouldNotKeep) {
    const auto dir = test::makeTempDir();
    const std::string home = dir->string();
    // A small tmpfs, for a recording that outgrows it, or filled once the store on it is made.
    const bool mountable = shell("unshare --user --map-root-user --mount true").exitCode == 0;
    const std::string tiny = home + "/tiny";
    std::filesystem::create_directories(tiny);
    auto onTinyDisk = [&](const std::string& first, const std::string& then) {
        return "unshare --user --map-root-user --mount sh -c \"mount -t tmpfs -o size=64k tmpfs " +
               tiny + " && " + first + " && " + std::string(ZV_BINARY) + " --headless " + then +
               "\"";
    };
    const std::string filled = "(cat /dev/zero > " + tiny + "/filler 2>/dev/null; true)";
    const std::string game = std::string(ZV_BINARY) + " --headless ";
    const std::string quitEarly = home + "/quit.txt";
    std::ofstream(quitEarly) << "0.5 quit\n";

    struct Case {
        const char* what;
        std::string command;
        int exitCode;
        std::string says;  // on standard error
        bool needsMount = false;
    };
    const Case cases[] = {
        {"a whole run", game + "--seconds 1 --store " + home + "/p.db", 0, ""},
        {"a screenshot into no folder", game + "--seconds 1 --screenshot 0.5=/nonexistent/x.png", 2,
         "--screenshot 0.5=/nonexistent/x.png: there is no folder /nonexistent"},
        {"a screenshot after the run's end",
         game + "--seconds 1 --screenshot 1.5=" + home + "/x.png", 2,
         "--screenshot 1.5=" + home + "/x.png comes after the run's end (--seconds 1)"},
        {"a screenshot the run ends before",
         game + "--script " + quitEarly + " --screenshot 0.8=" + home + "/x.png", 2,
         "no screenshot at 0.8 s in " + home + "/x.png: the run ended at 0.483 s"},
        {"a screenshot that cannot be written", game + "--seconds 1 --screenshot 0.5=" + home, 2,
         "no screenshot at 0.5 s in " + home + ": "},
        {"a window's screenshot that cannot be written",
         "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_DATA_HOME=" + home +
             "/data XDG_CACHE_HOME=" + home + "/cache " + test::gameCommand() +
             " --seconds 0.5 --screenshot 0.2=" + home,
         2, "no screenshot at 0.2 s in " + home + ": "},
        {"a window's screenshot into no folder",
         "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_DATA_HOME=" + home +
             "/nothing XDG_CACHE_HOME=" + home + "/nothing " + test::gameCommand() +
             " --seconds 0.5 --screenshot 0.2=/nonexistent/x.png",
         2, "--screenshot 0.2=/nonexistent/x.png: there is no folder /nonexistent"},
        {"a recording into /dev/full", game + "--seconds 1 --record /dev/full", 2,
         "--record: cannot write /dev/full (the disk is full)"},
        {"a trace into /dev/full", game + "--seconds 1 --trace /dev/full", 1,
         "cannot write the trace to /dev/full"},
        {"a recording on a disk that fills",
         onTinyDisk("true", "--seed 3 --seconds 60 --autoplay --record " + tiny + "/r.replay"), 1,
         "the recording " + tiny + "/r.replay is not whole: the disk is full", true},
        {"a store on a disk that is full",
         onTinyDisk(std::string(ZV_BINARY) + " --headless --seconds 1 --store " + tiny +
                        "/p.db && " + filled,
                    "--seconds 1 --store " + tiny + "/p.db --set totalCoins=5"),
         1, "1 change(s) to the progress were not saved to " + tiny + "/p.db", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsMount && !mountable) {
            std::cout << "skipped (no tmpfs can be mounted here): " << c.what << "\n";
            continue;
        }
        const auto run = shell("timeout 60 " + c.command + " > /dev/null");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode == 0) continue;
        EXPECT_NE(run.err.find("zarvella: " + c.says), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(*dir / "nothing")) << "a refused window made files";
}

// A store another program holds locked for the whole run keeps this run's changes from the
// file: the run waits for it as it leaves, then says so and fails.
TEST(CommandLine, ARunWhoseStoreStaysLockedFails) {
    const auto dir = test::makeTempDir();
    const std::string store = (*dir / "progress.db").string();
    const std::string game = std::string(ZV_BINARY) + " --headless --seconds 1 --store " + store;
    ASSERT_EQ(shell(game).exitCode, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto locked = shell(game + " --set totalCoins=77");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(locked.exitCode, 1) << locked.err;
    EXPECT_NE(locked.err.find("zarvella: 1 change(s) to the progress were not saved to " + store),
              std::string::npos)
        << locked.err;
}

}  // namespace
}  // namespace zv
