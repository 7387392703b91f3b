// The come-back reminder: what the game asks for at each hour and each start, through the
// headless runner, and how the desktop carries it out (its timer service and notification
// command, stood in for by scripts that write down how they were called).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "backends/common/reminders.h"
#include "backends/common/settings_source.h"
#include "backends/desktop/device_desktop.h"
#include "engine/engine.h"
#include "tests/support/env.h"
#include "tests/support/files.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::Json;
using test::runGame;
using test::RunResult;

// ---- What the game asks for ----

struct ReminderCase {
    // Wall-clock start time handed to the runner as `--clock`; the hour in it decides which delays
    // and message are expected.
    const char* clock;
    // The permitted delays in whole hours. A set, because the afternoon cases accept 21, 22 or 23
    // while the others accept a single value.
    std::set<double> hours;
    const char* message;
};

// The clocks sit in pairs on either side of 09:00, 13:00 and 21:00, so a boundary moved by one
// minute fails a case. 21:00 and 08:59 expect the same result: that band runs across midnight.
TEST(Reminders, DelayAndMessageFollowTheHour) {
    const ReminderCase cases[] = {
        {"2026-03-02T08:59", {12}, "Dragon is killer of aliens!!!"},
        {"2026-03-02T09:00", {24}, "Dragon is hungry to kill aliens!!!"},
        {"2026-03-02T12:59", {24}, "Dragon is hungry to kill aliens!!!"},
        {"2026-03-02T13:00", {21, 22, 23}, "Dragon war is ready to kill all aliens!!!"},
        {"2026-03-02T20:59", {21, 22, 23}, "Dragon war is ready to kill all aliens!!!"},
        {"2026-03-02T21:00", {12}, "Dragon is killer of aliens!!!"},
    };
    for (const ReminderCase& c : cases) {
        SCOPED_TRACE(c.clock);
        std::set<double> seen;
        // Several seeds give a varying delay the chance to show a wrong value. The check goes one
        // way only: every delay seen must be permitted, but not every permitted delay has to turn
        // up.
        for (int seed = 1; seed <= 6; ++seed) {
            RunResult run =
                runGame({"--seconds", "1.5", "--clock", c.clock, "--seed", std::to_string(seed)});
            ASSERT_TRUE(run.ok()) << run.err;
            // Has to be an ASSERT: the next line dereferences the first notify event, which needs
            // to exist.
            ASSERT_EQ(run.count("notify"), 1u);
            const Json& n = *run.first("notify");
            EXPECT_EQ(n["title"], "Zarvella");
            EXPECT_EQ(n["message"], c.message);
            EXPECT_GE(n["icon"].get<int>(), 0);
            EXPECT_LE(n["icon"].get<int>(), 5);
            // Seconds to hours, 43200 / 3600 = 12. The set lookup below compares doubles exactly,
            // so a delay that is not a whole number of hours fails too.
            seen.insert(n["delay_s"].get<double>() / 3600);
        }
        for (double h : seen) EXPECT_TRUE(c.hours.count(h)) << h << " hours";
    }
}

// Two cancel and notify pairs are expected from one run, so the level press at 2 s has to bring
// about a second start in the same process.
TEST(Reminders, EachStartReplacesThePendingOne) {
    RunResult run = runGame({"--seconds", "3", "--set", "HighestUnlockedLevel=3"},
                            "1.5 press LevelsShowBtnFunc\n2 press levelBtnParents[1]\n");
    ASSERT_TRUE(run.ok()) << run.err;
    // Scheduling cancels first, so each start leaves exactly the one it sent.
    std::vector<std::string> order;
    // Both kinds of event go into one list, since the test is about how they interleave; separate
    // counts would not catch a notify sent ahead of its cancel.
    for (const Json& e : run.trace)
        if (e["ev"] == "notify" || e["ev"] == "notify_cancel") order.push_back(e["ev"]);
    EXPECT_EQ(order,
              (std::vector<std::string>{"notify_cancel", "notify", "notify_cancel", "notify"}));
}

// ---- How the desktop carries it out ----

// Stand-ins for the desktop's timer service and notification command that write
// down how they were called, one argument per line.
class DesktopFakes {
  public:
    // Each script appends its own name, then its arguments one per line, then `---`. With
    // `withNotifySend` false that command is left out altogether, so a search of PATH fails as on
    // a desktop without it.
    explicit DesktopFakes(const fs::path& dir, bool withNotifySend = true) : dir_(dir) {
        fs::create_directories(dir / "bin");
        fs::create_directories(dir / "run");
        test::writeFile(dir / "run" / "bus", "");
        std::vector<std::string> programs = {"systemd-run", "systemctl"};
        if (withNotifySend) programs.push_back("notify-send");
        for (const std::string& program : programs) {
            fs::path script = dir / "bin" / program;
            // The scripts get by on `echo` and `for`, which the shell provides itself, because
            // PATH is about to hold nothing but these scripts. An argument containing a line break
            // would be read back as two.
            test::writeFile(script, "#!/bin/sh\necho " + program + " >> '" + log().string() +
                                        "'\nfor a in \"$@\"; do echo \"$a\" >> '" + log().string() +
                                        "'; done\necho --- >> '" + log().string() + "'\n");
            // Without the execute bit the scripts could not be started by name.
            chmod(script.c_str(), 0755);
        }
        // PATH is replaced, not extended, so the machine's real timer service and notification
        // command cannot be reached from the tests.
        env_.set("PATH", (dir / "bin").c_str());
        env_.set("XDG_RUNTIME_DIR", (dir / "run").c_str());
        // No icon of an installed game is found unless a case puts one here.
        env_.set("XDG_DATA_HOME", (dir / "share").c_str());
        env_.set("XDG_DATA_DIRS", (dir / "system").c_str());
    }
    fs::path log() const { return dir_ / "calls.txt"; }
    // The calls, each as its program and arguments.
    std::vector<std::vector<std::string>> calls() const {
        // Begins with one empty call, and each `---` opens another, so after the last separator an
        // empty one is left over and dropped. If nothing was called there is no log file, the loop
        // never runs, and dropping the first entry gives an empty list.
        std::vector<std::vector<std::string>> out(1);
        std::ifstream in(log());
        for (std::string line; std::getline(in, line);)
            if (line == "---")
                out.emplace_back();
            else
                out.back().push_back(line);
        out.pop_back();
        return out;
    }

  private:
    fs::path dir_;
    test::ScopedEnv env_;
};

// What the wall-clock timer is given: the local time the reminder is due.
std::string localCalendar(std::time_t at) {
    // The text depends on the machine's time zone, so the expected value is computed here instead
    // of being written out. It takes 19 characters and fits the buffer.
    std::tm local{};
    localtime_r(&at, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

test::Json readJson(const fs::path& path) {
    return test::Json::parse(test::readFile(path));
}

TEST(Reminders, TheOnePendingReminderIsKeptAndReplaced) {
    auto dir = test::makeTempDir();
    // The fixed clock makes the due time predictable. With `false` as the second argument the
    // reminder is only written to its file, which is why no `unit` is expected below.
    notify::DesktopReminders reminders(*dir / "data", false, [] {
        return std::chrono::system_clock::from_time_t(1767268800);  // 2026-01-01T12:00Z
    });
    reminders.schedule(43200, "Zarvella", "Dragon is killer of aliens!!!", Color{1, 1, 1, 1}, 3);
    reminders.schedule(86400, "Zarvella", "Dragon is hungry to kill aliens!!!", Color{1, 1, 1, 1},
                       5);
    // The file must hold the second reminder alone: every field checked here that differs between
    // the two calls comes from the later one.
    test::Json r = readJson(reminders.file());
    EXPECT_EQ(r["delay_s"], 86400);
    EXPECT_EQ(r["title"], "Zarvella");
    EXPECT_EQ(r["message"], "Dragon is hungry to kill aliens!!!");
    EXPECT_EQ(r["icon"], 5);
    EXPECT_EQ(r["icon_name"], "starred");
    EXPECT_EQ(r["icon_color"]["a"], 1);
    EXPECT_FALSE(r.contains("unit"));
    std::tm due{};
    ASSERT_NE(strptime(r["due"].get<std::string>().c_str(), "%Y-%m-%dT%H:%M:%S", &due), nullptr);
    // The due time is stored as local time, so `mktime` turns it back into seconds: 1767268800 +
    // 86400 = 1767355200, a day after the fixed clock.
    EXPECT_EQ(std::mktime(&due), 1767268800 + 86400);
    reminders.cancelAll();
    EXPECT_FALSE(fs::exists(reminders.file()));
}

TEST(Reminders, TheDesktopTimerGetsAnArgumentListAndALaterCancelStopsIt) {
    auto dir = test::makeTempDir();
    DesktopFakes desktop(*dir);
    std::string unit;
    const auto now = std::chrono::system_clock::from_time_t(1767268800);
    {
        // This object is gone before the cancel below, so the unit's name can reach the later one
        // only through the reminder file.
        notify::DesktopReminders reminders(*dir / "data", true, [now] { return now; });
        // The text is full of characters a shell would act on. It must arrive unchanged as one
        // argument; passed through a shell, `$(late)` would be run and the quotes removed.
        reminders.schedule(10, "Zarvella", "it's $(late) && \"quoted\"", Color{}, 0);
        // A file without a unit yields an empty string, which the ASSERT after this block turns
        // into a failure before the name is used.
        unit = readJson(reminders.file()).value("unit", "");
    }
    ASSERT_FALSE(unit.empty());
    // A later run cancels the reminder the earlier one scheduled.
    notify::DesktopReminders later(*dir / "data", true);
    later.cancelAll();
    EXPECT_FALSE(fs::exists(later.file()));

    auto calls = desktop.calls();
    ASSERT_EQ(calls.size(), 2u);
    // The whole list is compared, order included. What follows the timer options is the command to
    // run when due, and `--` ends its options, so a title or message starting with a hyphen is
    // still taken as text.
    std::vector<std::string> expectedRun = {"systemd-run",
                                            "--user",
                                            "--quiet",
                                            "--collect",
                                            "--unit=" + unit,
                                            "--on-calendar=" + localCalendar(1767268800 + 10),
                                            "--timer-property=AccuracySec=1s",
                                            "notify-send",
                                            "--app-name=Zarvella",
                                            "--icon=preferences-desktop-notification-bell",
                                            "--",
                                            "Zarvella",
                                            "it's $(late) && \"quoted\""};
    EXPECT_EQ(calls[0], expectedRun);
    // Both units are named: the timer that waits and the service it starts.
    std::vector<std::string> expectedStop = {"systemctl", "--user",        "--quiet",
                                             "stop",      unit + ".timer", unit + ".service"};
    EXPECT_EQ(calls[1], expectedStop);
}

// Where the game is installed the notification shows its own icon, the largest one found.
TEST(Reminders, TheNotificationCarriesTheInstalledGamesIcon) {
    // The two roots are the directories `DesktopFakes` sets as XDG_DATA_HOME and XDG_DATA_DIRS, so
    // the user's own and the system-wide install are each tried alone.
    for (const char* root : {"share", "system"}) {
        SCOPED_TRACE(root);
        auto dir = test::makeTempDir();
        DesktopFakes desktop(*dir);
        const fs::path icons = *dir / root / "icons/hicolor";
        // Both sizes are present, so expecting the 256x256 path shows that the larger one is
        // chosen.
        for (const char* size : {"48x48", "256x256"}) {
            fs::create_directories(icons / size / "apps");
            test::writeFile(icons / size / "apps/zarvella.png", "png");
        }
        notify::DesktopReminders reminders(*dir / "data", true);
        reminders.schedule(60, "Zarvella", "back", Color{}, 3);
        const auto calls = desktop.calls();
        ASSERT_EQ(calls.size(), 1u);
        const std::string icon = "--icon=" + (icons / "256x256/apps/zarvella.png").string();
        // Looks for the icon anywhere among the arguments, as their order is covered by the
        // argument list test.
        EXPECT_NE(std::find(calls[0].begin(), calls[0].end(), icon), calls[0].end())
            << "no " << icon;
        EXPECT_EQ(readJson(reminders.file())["app_icon"],
                  (icons / "256x256/apps/zarvella.png").string());
    }
}

TEST(Reminders, WithoutANotificationCommandTheReminderIsRecordedOnlyAndSaysSoOnce) {
    auto dir = test::makeTempDir();
    DesktopFakes desktop(*dir, false);
    notify::DesktopReminders reminders(*dir / "data", true);
    // One capture spans both calls on the same object, and one line break in it means the second
    // call added no further message.
    testing::internal::CaptureStderr();
    reminders.schedule(60, "Zarvella", "one", Color{}, 1);
    reminders.schedule(60, "Zarvella", "two", Color{}, 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("notify-send"), std::string::npos) << err;
    EXPECT_EQ(readJson(reminders.file())["message"], "two");
    // The timer script is installed here, so an empty log shows that no timer is set up for a
    // command that could not be run.
    EXPECT_TRUE(desktop.calls().empty());
}

// Only the game's own timers are stopped: a reminder file naming any other unit (damaged,
// or written by someone else) leaves that unit alone.
TEST(Reminders, AFileNamingAUnitNotOfTheGameIsIgnored) {
    // Only the prefix followed by groups of digits counts as the game's own. The others fail in
    // one way each: a foreign name, nothing after the prefix, a letter among the groups, and a
    // leading hyphen, which a command could read as an option.
    const std::pair<std::string, bool> cases[] = {{"zarvella-reminder-1767268800-42-1", true},
                                                  {"ssh-agent", false},
                                                  {"zarvella-reminder-", false},
                                                  {"zarvella-reminder-1-x", false},
                                                  {"-zarvella-reminder-1", false}};
    for (const auto& [unit, ours] : cases) {
        SCOPED_TRACE(unit);
        // A fresh directory for each case keeps the calls of one out of the log of the next.
        auto dir = test::makeTempDir();
        DesktopFakes desktop(*dir);
        fs::create_directories(*dir / "data");
        test::writeFile(*dir / "data" / "reminder.json", "{\"unit\":\"" + unit + "\"}\n");
        notify::DesktopReminders(*dir / "data", true).cancelAll();
        const auto calls = desktop.calls();
        if (ours) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0][0], "systemctl");
            // Index 4 follows from the stop command's shape: program, `--user`, `--quiet`, `stop`,
            // then the timer.
            EXPECT_EQ(calls[0][4], unit + ".timer");
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

// reminders=off in the settings: the window game hands nothing to the desktop's timer.
TEST(Reminders, TheSettingRemindersOffSchedulesNone) {
    auto dir = test::makeTempDir();
    DesktopFakes desktop(*dir);
    test::ScopedEnv env;
    // Set after `DesktopFakes` has pointed the same variable at its `share` directory; in the
    // other order this value would be overwritten and the file looked for in the wrong place.
    env.set("XDG_DATA_HOME", (*dir / "data").c_str());
    const fs::path reminder = *dir / "data" / "zarvella" / "reminder.json";
    // "off" has to come first. Both rounds share one log and one reminder path, so a timer started
    // by "on" would still be counted in the "off" round.
    for (const char* value : {"off", "on"}) {
        SCOPED_TRACE(value);
        settings::FileSettings source({{"reminders", value}}, *dir / "settings.ini");
        desktop::DesktopDevice device(&source);
        // Keeps whatever the device prints out of the test output; the captured text is dropped.
        testing::internal::CaptureStderr();
        device.cancelNotifications();
        device.scheduleNotification(3600, "Zarvella", "Dragon is hungry", Color{}, 0);
        testing::internal::GetCapturedStderr();
        const bool off = std::string(value) == "off";
        EXPECT_EQ(fs::exists(reminder), !off);
        int runs = 0;
        // Counts only the calls that start a timer, so a stop issued by the cancel does not affect
        // the result.
        for (const auto& call : desktop.calls()) runs += call[0] == "systemd-run";
        EXPECT_EQ(runs, off ? 0 : 1);
    }
}

}  // namespace
}  // namespace zv
