// A headless run never touches the player's own files: without --store its progress lives in
// memory, it writes no analytics and schedules no reminder, wherever the player's folders are.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "backends/common/sqlite_store.h"
#include "tests/support/run_game.h"
#include "tests/support/shell.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::shell;

// Every file under `root`: its size, change time and content.
std::map<std::string, std::string> listing(const fs::path& root) {
    std::map<std::string, std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string facts = entry.is_directory() ? "dir" : "file";
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
            facts += " " + std::to_string(bytes.size()) + " " +
                     std::to_string(std::hash<std::string>{}(bytes)) + " " +
                     std::to_string(entry.last_write_time().time_since_epoch().count());
        }
        out[fs::relative(entry.path(), root).string()] = facts;
    }
    return out;
}

TEST(PlayerFiles, AHeadlessRunWithoutStoreLeavesThemAlone) {
    struct Case {
        const char* name;
        bool xdg;  // the folders named by XDG_DATA_HOME and XDG_CONFIG_HOME, or under HOME
    };
    for (const Case c : {Case{"home", false}, Case{"xdg", true}}) {
        SCOPED_TRACE(c.name);
        auto dir = test::makeTempDir();
        const fs::path home = *dir / "home";
        const fs::path data = c.xdg ? *dir / "data" : home / ".local/share";
        const fs::path config = c.xdg ? *dir / "config" : home / ".config";
        // A player who has played: saved progress, analytics, settings.
        fs::create_directories(data / "zarvella");
        fs::create_directories(config / "zarvella");
        { SqliteStore(data / "zarvella/progress.db").set("totalCoins", 700); }
        std::ofstream(data / "zarvella/analytics.jsonl") << "{\"status\":\"Start\"}\n";
        std::ofstream(config / "zarvella/settings.ini") << "probeTimeout=2\n";
        const auto dataBefore = listing(data), configBefore = listing(config);

        std::string env = "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" + home.string() + "' ";
        if (c.xdg)
            env +=
                "XDG_DATA_HOME='" + data.string() + "' XDG_CONFIG_HOME='" + config.string() + "' ";
        // The README's first example (the bot plays, with its trace on standard output), and a
        // change of a stored setting.
        std::ofstream(*dir / "script.txt") << "1.2 press settingOnBtn\n1.4 press soundOnBtn\n";
        auto run = shell(env + ZV_BINARY +
                         " --headless --seconds 12 --seed 3 --autoplay --trace - --script '" +
                         (*dir / "script.txt").string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("\"ev\":\"store\""), std::string::npos) << "the run saved";
        EXPECT_NE(run.out.find("\"ev\":\"notify\""), std::string::npos) << "a reminder was asked";
        const std::string said = "no --store: this run's progress is kept in memory only";
        EXPECT_EQ(run.err, "zarvella: " + said + "\n");
        EXPECT_EQ(listing(data), dataBefore);
        EXPECT_EQ(listing(config), configBefore);
    }
}

}  // namespace
}  // namespace zv
