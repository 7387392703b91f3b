// What a new user tries first: the shipped example script, `buttons`, and relative paths
// taken from the directory the game was started in (through ./run too).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_game.h"
#include "tests/support/shell.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::Json;
using test::shell;

const std::string kExample = std::string(ZV_SOURCE_DIR) + "/examples/play.txt";

void writeExecutable(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    chmod(path.c_str(), 0755);
}

// The README's second example, run from a directory of the user's own: every press of
// the example lands, and the files named relatively appear in that directory.
TEST(Examples, TheExampleScriptPlaysAndRelativePathsStayWithTheCaller) {
    auto dir = test::makeTempDir();
    auto run = shell("cd '" + dir->string() + "' && XDG_DATA_HOME=xdg XDG_CONFIG_HOME=xdg " +
                     ZV_BINARY + " --headless --script '" + kExample +
                     "' --store p.db --trace out.jsonl --screenshot 1=menu.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* file : {"p.db", "out.jsonl", "menu.png"})
        EXPECT_TRUE(fs::exists(*dir / file)) << file;
    std::ifstream in(*dir / "out.jsonl");
    int presses = 0, buttons = 0;
    for (std::string line; std::getline(in, line);) {
        const Json e = Json::parse(line);
        EXPECT_NE(e["ev"], "refused") << line;
        if (e["ev"] == "press") {
            ++presses;
            EXPECT_EQ(e["result"], "pressed") << line;
        }
        buttons += e["ev"] == "buttons";
    }
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(buttons, 2);
    EXPECT_NE(run.out.find("buttons: PlayBtnFunc settingOnBtn"), std::string::npos)
        << "with the trace in a file, `buttons` prints its list";
}

TEST(Examples, ButtonsListsWhatPressCanPressThen) {
    auto run = test::runGame({"--seconds", "3"},
                             "1.2 buttons\n"
                             "1.5 press PlayBtnFunc\n"
                             "2 press pauseButton\n"
                             "2.1 buttons\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const auto lists = run.events("buttons");
    ASSERT_EQ(lists.size(), 2u);
    auto has = [](const Json& e, const char* name) {
        for (const auto& n : e["names"])
            if (n == name) return true;
        return false;
    };
    EXPECT_TRUE(has(lists[0], "PlayBtnFunc"));
    EXPECT_FALSE(has(lists[0], "OnResume")) << "the pause menu is hidden on the main menu";
    EXPECT_TRUE(has(lists[1], "OnResume"));
    EXPECT_FALSE(has(lists[1], "PlayBtnFunc"));
    EXPECT_EQ(run.out.find("buttons:"), std::string::npos) << "the trace has it already";

    auto bad = test::runGame({}, "1 buttons now\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("script line 1"), std::string::npos) << bad.err;
}

// ./run builds in the repository but starts the game where it was called: a fake repository
// (its build tools stand-ins) shows where the game runs and what it is given.
TEST(Examples, RunStartsTheGameInTheCallersDirectory) {
    auto dir = test::makeTempDir();
    const fs::path repo = *dir / "repo", caller = *dir / "somewhere";
    fs::create_directories(caller);
    fs::create_directories(repo);
    fs::copy_file(fs::path(ZV_SOURCE_DIR) / "run", repo / "run");
    writeExecutable(repo / "tools/deps.sh", "#!/bin/sh\nexit 0\n");
    writeExecutable(*dir / "bin/cmake", "#!/bin/sh\nexit 0\n");
    writeExecutable(repo / "build/release/zarvella", "#!/bin/sh\npwd\nprintf '%s\\n' \"$@\"\n");
    auto run = shell("cd '" + caller.string() + "' && PATH='" + (*dir / "bin").string() +
                     ":'\"$PATH\" ../repo/run --store rel.db --trace out.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Configuring the release build in build/release\n" +
                           fs::canonical(caller).string() +
                           "\n--store\nrel.db\n--trace\nout.jsonl\n");
}

}  // namespace
}  // namespace zv
