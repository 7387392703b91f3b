// The progress file: values survive the process, a damaged file is kept aside and
// the game starts fresh, and a store that cannot reach the disk still works.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <limits>

#include <sys/stat.h>
#include <regex>

#include "backends/common/analytics_file.h"
#include "backends/common/reminders.h"
#include "backends/common/settings_source.h"
#include "backends/common/sqlite_store.h"
#include "backends/desktop/device_desktop.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string rather than an error, so a comparison with
// expected non-empty content fails instead of throwing.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next line runs. The parent directory must exist already, and a failed write is not
// reported here.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs statements over a separate SQLite connection, bypassing the store under test. A failed
// ASSERT returns from this helper alone, so the calling test carries on with the failure recorded.
// The same macro is why the return type must be void.
void sql(const fs::path& path, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    // SQLite allocates the error text, so it has to be released with its own free function, which
    // accepts the null left by a successful exec.
    sqlite3_free(message);
    sqlite3_close(db);
}

std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    // Searching backwards from position 0 can match at the start of the name and nowhere else,
    // which makes this a prefix test.
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    // Directory order is unspecified. Sorting puts a name before the same name with a suffix, so a
    // moved database comes ahead of its "-wal" companion, and callers may index the result.
    std::sort(found.begin(), found.end());
    return found;
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
  public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before setenv runs, because that call may invalidate the pointer
        // from getenv. A variable that was unset is stored as nullopt, which keeps it distinct
        // from one set to an empty string.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // Undoing in reverse matters when one name is set twice: the saved list then holds the
        // original followed by the first override, and walking it backwards ends on the original.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class StoreTest : public ::testing::Test {
  protected:
    // Must stay declared ahead of file, whose initialiser dereferences it; members are initialised
    // in declaration order. GoogleTest builds a new fixture for each test, so every test makes its
    // own call for a directory.
    std::shared_ptr<const fs::path> dir = test::makeTempDir();
    // Nothing here creates "nested", so tests that open a store straight away also check that it
    // can make its parent directory.
    fs::path file = *dir / "nested" / "progress.db";
};

TEST_F(StoreTest, ValuesSurviveReopeningAndMissingKeysReadAsAbsent) {
    // Zero is included because it must be told apart from a missing key, and the two limits check
    // that the whole 32-bit range comes back unchanged.
    const std::pair<const char*, std::int32_t> values[] = {
        {"coins", 1250},
        {"zero", 0},
        {"negative", -42},
        {"lowest", std::numeric_limits<std::int32_t>::min()},
        {"highest", std::numeric_limits<std::int32_t>::max()},
        {"Coins", 7},  // keys are case-sensitive
    };
    {
        // The inner scope destroys this store before the file is opened again, so the values read
        // below come from a new instance.
        SqliteStore store(file);
        EXPECT_FALSE(store.inMemory());
        EXPECT_TRUE(store.notice().empty());
        for (auto& [key, value] : values) store.set(key, value);
        store.set("coins", 1300);  // a second set replaces the first
    }
    SqliteStore reopened(file);
    EXPECT_EQ(reopened.get("coins"), 1300);
    // "coins" is left out because its table value, 1250, was overwritten with 1300 and is checked
    // on its own above.
    for (auto& [key, value] : values)
        if (std::string(key) != "coins") {
            EXPECT_EQ(reopened.get(key), value) << key;
        }
    EXPECT_EQ(reopened.get("never set"), std::nullopt);
}

TEST_F(StoreTest, EverySetIsCommittedBeforeItReturnsInWalMode) {
    SqliteStore store(file);
    store.set("currentLevel", 12);
    // A second reader sees the value while the first store is still open.
    SqliteStore other(file);
    EXPECT_EQ(other.get("currentLevel"), 12);

    // The journal mode is asked for over an independent connection. WAL mode is recorded in the
    // database file itself, so a connection that never set it still reports it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The text belongs to the statement and is gone after sqlite3_finalize, so it has to be
    // compared first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// One way of spoiling a progress file. The name becomes the test's suffix, and make receives a
// path whose parent directory already exists.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// a raw byte dump of the struct.
void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithItsJournalAndTheGameStartsFresh) {
    // The damage is written directly, without a store that could create the directory, so it must
    // be made first.
    fs::create_directories(file.parent_path());
    GetParam().make(file);
    // Written after the damage is made, since two of the cases open the path with SQLite, which
    // would otherwise come across this fake journal.
    writeBytes(file.string() + "-wal", "journal bytes");
    // Taken before the store opens the file, so the later comparison proves that the moved copy is
    // byte for byte what was there.
    const std::string before = readBytes(file);

    testing::internal::CaptureStderr();
    std::optional<fs::path> movedTo;
    {
        SqliteStore store(file);
        movedTo = store.movedTo();
        EXPECT_FALSE(store.inMemory());
        EXPECT_EQ(store.get("coins"), std::nullopt);
        store.set("coins", 5);
    }
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(movedTo.has_value());
    auto aside = filesStartingWith(file.parent_path(), "progress.db.damaged-");
    // Has to be an ASSERT: the next line indexes the list, which would be out of bounds if nothing
    // had been moved.
    ASSERT_EQ(aside.size(), 2u) << err;  // the file and its -wal
    EXPECT_EQ(aside[0], *movedTo);
    EXPECT_EQ(readBytes(*movedTo), before);
    EXPECT_EQ(readBytes(movedTo->string() + "-wal"), "journal bytes");
    // One line that says what happened and where the old file went.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    EXPECT_NE(err.find("moved to " + movedTo->string()), std::string::npos) << err;

    // A further open finds the value written after the move, so the fresh file is itself a valid
    // store and is not set aside in turn.
    EXPECT_EQ(SqliteStore(file).get("coins"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStoreTest,
    ::testing::Values(
        Damage{"NotADatabase", [](const fs::path& p) { writeBytes(p, "coins=1250\nlevel=3\n"); }},
        Damage{"CorruptHeader",
               [](const fs::path& p) {
                   // The explicit length of 16 keeps the zero byte that ends the SQLite signature;
                   // without it the string would stop at 15 characters. With 4080 filler bytes the
                   // file is 4096 bytes long, so the signature is right and the rest of the header
                   // is not.
                   writeBytes(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'));
               }},
        Damage{"SomeOtherDatabase",
               [](const fs::path& p) { sql(p, "CREATE TABLE photos (id INTEGER, data BLOB)"); }},
        Damage{"OtherProgressLayout",
               [](const fs::path& p) {
                   // This is a sound database with a table of the expected name but other columns,
                   // so checking that the table exists is not enough to accept a file.
                   sql(p,
                       "CREATE TABLE progress (name TEXT, amount REAL); "
                       "INSERT INTO progress VALUES ('coins', 2.5)");
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ValuesThatAreNotIntegersReadAsDefaultsAndTheRestIsKept) {
    {
        SqliteStore store(file);
        store.set("coins", 40);
    }
    // Adds rows that set() cannot produce, as it takes 32-bit integers: one is text, and the other
    // is 2 to the power 40, far above the 32-bit maximum of 2147483647.
    sql(file, "INSERT INTO progress VALUES ('text', 'abc'), ('huge', 1099511627776)");
    // The capture surrounds just the constructor, so the count of unusable values must be reported
    // on opening, not when a key is read.
    testing::internal::CaptureStderr();
    SqliteStore store(file);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.get("coins"), 40);
    EXPECT_EQ(store.get("text"), std::nullopt);
    EXPECT_EQ(store.get("huge"), std::nullopt);
    EXPECT_FALSE(store.movedTo().has_value());
    EXPECT_NE(err.find("2 value(s)"), std::string::npos) << err;
}

TEST_F(StoreTest, WithNoPlaceOnDiskTheStoreLivesInMemoryAndSaysSo) {
    // A regular file where the directory should be: no user, root included, can write there.
    writeBytes(*dir / "blocker", "x");
    testing::internal::CaptureStderr();
    SqliteStore store(*dir / "blocker" / "progress.db");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.inMemory());
    EXPECT_NE(err.find("in memory"), std::string::npos) << err;
    store.set("coins", 9);
    EXPECT_EQ(store.get("coins"), 9);
    // The obstacle must be left as it was: falling back to memory may not remove or overwrite a
    // file that is in the way.
    EXPECT_EQ(readBytes(*dir / "blocker"), "x");
}

TEST_F(StoreTest, DefaultPathFollowsXdgDataHome) {
    ScopedEnv env;
    // This name is set again further down, so it is saved twice; the reverse restore in ScopedEnv
    // brings back the value from before the test.
    env.set("XDG_DATA_HOME", dir->c_str());
    EXPECT_EQ(SqliteStore::defaultPath(), *dir / "zarvella" / "progress.db");
    // A relative XDG path is not valid and falls back to the home directory.
    env.set("XDG_DATA_HOME", "relative/ignored");
    env.set("HOME", "/home/player");
    EXPECT_EQ(SqliteStore::defaultPath(),
              fs::path("/home/player/.local/share/zarvella/progress.db"));
}

TEST(StoreInGame, ADamagedFileIsReportedInTheTraceAndTheGameRuns) {
    auto dir = test::makeTempDir();
    fs::path file = *dir / "progress.db";
    writeBytes(file, "definitely not a database");
    auto run = test::runGame({"--store", file.string(), "--seconds", "0.5", "--set", "coins=3"});
    ASSERT_TRUE(run.ok()) << run.err;
    const test::Json* log = run.first("log", [](const test::Json& e) {
        return e["line"].get<std::string>().find("moved to") != std::string::npos;
    });
    ASSERT_NE(log, nullptr) << run.out;
    // One file here, against two in the parameterised test, because no "-wal" was placed next to
    // this one.
    EXPECT_EQ(filesStartingWith(*dir, "progress.db.damaged-").size(), 1u);
    // The value given on the command line reached the replacement file, so the run went on saving
    // after the damage was found.
    EXPECT_EQ(SqliteStore(file).get("coins"), 3);
    ASSERT_NE(run.last("end"), nullptr);
}

// ---- The other files of the data directory ----

TEST(AnalyticsFile, AppendsOneJsonLinePerProgressionEvent) {
    auto dir = test::makeTempDir();
    AnalyticsFile sink(*dir / "sub" / "analytics.jsonl");
    sink.initialise();
    sink.progression("Start", "1.0.0", "Level 3");
    // The embedded quotes must be escaped in the output, or parsing the line below would fail.
    sink.progression("Fail", "1.0.0", "Level \"3\"");
    std::ifstream in(sink.path());
    std::vector<test::Json> lines;
    // Each line is parsed by itself, so an event spread over several lines would fail. The sink is
    // still alive at this point, which means its events must reach the file without waiting for
    // its destructor.
    for (std::string line; std::getline(in, line);) lines.push_back(test::Json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["status"], "Start");
    EXPECT_EQ(lines[0]["p1"], "1.0.0");
    EXPECT_EQ(lines[1]["status"], "Fail");
    EXPECT_EQ(lines[1]["p2"], "Level \"3\"");
    // regex_match has to cover the whole string, so the time must be UTC with exactly three
    // decimals, for example 2026-01-01T12:00:00.000Z.
    EXPECT_TRUE(std::regex_match(lines[0]["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
        << lines[0]["time"];
}

TEST(AnalyticsFile, AWriteFailureIsReportedOnceAndNothingElseHappens) {
    auto dir = test::makeTempDir();
    writeBytes(*dir / "blocker", "x");
    AnalyticsFile sink(*dir / "blocker" / "analytics.jsonl");
    testing::internal::CaptureStderr();
    sink.initialise();
    // Initialising and three events all meet the same blocked path, yet the captured output may
    // hold a single line.
    for (int i = 0; i < 3; ++i) sink.progression("Complete", "1.0.0", "Level 1");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("analytics"), std::string::npos) << err;
}

// Stand-ins for the desktop's timer service and notification command that write
// down how they were called, one argument per line.
class DesktopFakes {
  public:
    explicit DesktopFakes(const fs::path& dir, bool withNotifySend = true) : dir_(dir) {
        fs::create_directories(dir / "bin");
        fs::create_directories(dir / "run");
        // An empty ordinary file placed where a systemd user session keeps its bus socket.
        writeBytes(dir / "run" / "bus", "");
        std::vector<std::string> programs = {"systemd-run", "systemctl"};
        if (withNotifySend) programs.push_back("notify-send");
        for (const std::string& program : programs) {
            fs::path script = dir / "bin" / program;
            // The script writes its program name, then one line per argument, then "---" to close
            // the call. Quoting "$@" keeps an argument with spaces in one piece. An argument
            // containing a newline would be logged as two.
            writeBytes(script, "#!/bin/sh\necho " + program + " >> '" + log().string() +
                                   "'\nfor a in \"$@\"; do echo \"$a\" >> '" + log().string() +
                                   "'; done\necho --- >> '" + log().string() + "'\n");
            chmod(script.c_str(), 0755);
        }
        // PATH is replaced, not extended, so leaving out notify-send really makes it impossible to
        // find, even on a machine that has it. The scripts still run because they name /bin/sh in
        // full and use nothing but shell built-ins.
        env_.set("PATH", (dir / "bin").c_str());
        env_.set("XDG_RUNTIME_DIR", (dir / "run").c_str());
    }
    fs::path log() const { return dir_ / "calls.txt"; }
    // The calls, each as its program and arguments.
    std::vector<std::vector<std::string>> calls() const {
        // Starts with one open call, and each "---" opens another, so a trailing empty entry is
        // left to drop at the end. A log of "systemctl", "stop", "---" gives one call of two
        // strings; a missing log gives none.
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
    // Restores PATH and XDG_RUNTIME_DIR on destruction, so a test must keep this object alive for
    // as long as it uses reminders.
    ScopedEnv env_;
};

// What the wall-clock timer is given: the local time the reminder is due.
std::string localCalendar(std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

test::Json readJson(const fs::path& path) {
    return test::Json::parse(readBytes(path));
}

TEST(Reminders, TheOnePendingReminderIsKeptAndReplaced) {
    auto dir = test::makeTempDir();
    // The fixed clock makes the due time predictable. With false as the second argument no desktop
    // timer is involved, which is why the file must not contain a "unit" entry.
    notify::DesktopReminders reminders(*dir / "data", false, [] {
        return std::chrono::system_clock::from_time_t(1767268800);  // 2026-01-01T12:00Z
    });
    reminders.schedule(43200, "Zarvella", "Dragon is killer of aliens!!!", Color{1, 1, 1, 1}, 3);
    reminders.schedule(86400, "Zarvella", "Dragon is hungry to kill aliens!!!", Color{1, 1, 1, 1},
                       5);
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
    // The stored time has no zone and is read as local time. It must be one day after the fixed
    // clock, 1767268800 + 86400 = 1767355200, which also shows that the second schedule won over
    // the first.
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
        notify::DesktopReminders reminders(*dir / "data", true, [now] { return now; });
        reminders.schedule(10, "Zarvella", "it's $(late) && \"quoted\"", Color{}, 0);
        // Falls back to an empty string if no unit was recorded, which the ASSERT after the block
        // turns into a clear failure.
        unit = readJson(reminders.file()).value("unit", "");
    }
    ASSERT_FALSE(unit.empty());
    // A later run cancels the reminder the earlier one scheduled.
    notify::DesktopReminders later(*dir / "data", true);
    later.cancelAll();
    EXPECT_FALSE(fs::exists(later.file()));

    auto calls = desktop.calls();
    ASSERT_EQ(calls.size(), 2u);
    // The message must arrive as one argument with its quotes and $(...) untouched, which holds
    // only if no shell interprets it on the way. The "--" ends the options, so a title or message
    // starting with a dash is not taken for one.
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
    std::vector<std::string> expectedStop = {"systemctl", "--user",        "--quiet",
                                             "stop",      unit + ".timer", unit + ".service"};
    EXPECT_EQ(calls[1], expectedStop);
}

TEST(Reminders, WithoutANotificationCommandTheReminderIsRecordedOnlyAndSaysSoOnce) {
    auto dir = test::makeTempDir();
    DesktopFakes desktop(*dir, false);
    notify::DesktopReminders reminders(*dir / "data", true);
    testing::internal::CaptureStderr();
    reminders.schedule(60, "Zarvella", "one", Color{}, 1);
    reminders.schedule(60, "Zarvella", "two", Color{}, 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("notify-send"), std::string::npos) << err;
    EXPECT_EQ(readJson(reminders.file())["message"], "two");
    // Without notify-send there is nothing for a timer to run, so systemd-run must not be called
    // either, although the fake is present.
    EXPECT_TRUE(desktop.calls().empty());
}

// Only the game's own timers are stopped: a reminder file naming any other unit (damaged,
// or written by someone else) leaves that unit alone.
TEST(Reminders, AFileNamingAUnitNotOfTheGameIsIgnored) {
    // The accepted name has digits and hyphens after the prefix. The others each break one rule: a
    // foreign name, nothing after the prefix, a letter after it, and a prefix that does not start
    // the name.
    const std::pair<std::string, bool> cases[] = {{"zarvella-reminder-1767268800-42-1", true},
                                                  {"ssh-agent", false},
                                                  {"zarvella-reminder-", false},
                                                  {"zarvella-reminder-1-x", false},
                                                  {"-zarvella-reminder-1", false}};
    for (const auto& [unit, ours] : cases) {
        SCOPED_TRACE(unit);
        auto dir = test::makeTempDir();
        // New fakes and a new directory in each round give each case an empty log, so calls cannot
        // carry over from the one before.
        DesktopFakes desktop(*dir);
        fs::create_directories(*dir / "data");
        // Plain concatenation yields valid JSON because none of the names contains a quote or
        // backslash.
        writeBytes(*dir / "data" / "reminder.json", "{\"unit\":\"" + unit + "\"}\n");
        notify::DesktopReminders(*dir / "data", true).cancelAll();
        const auto calls = desktop.calls();
        if (ours) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0][0], "systemctl");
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
    ScopedEnv env;
    env.set("XDG_DATA_HOME", (*dir / "data").c_str());
    const fs::path reminder = *dir / "data" / "zarvella" / "reminder.json";
    // The order matters: both rounds share one log and one data directory. "off" must find no
    // systemd-run call, and "on" then finds exactly one. The other way round, "off" would count
    // the call already logged.
    for (const char* value : {"off", "on"}) {
        SCOPED_TRACE(value);
        // Installed before the device is created, so the setting is in place for everything the
        // device does in this round.
        settings::installSettings({{"reminders", value}}, *dir / "settings.ini");
        desktop::DesktopDevice device;
        testing::internal::CaptureStderr();
        device.cancelNotifications();
        device.scheduleNotification(3600, "Zarvella", "Dragon is hungry", Color{}, 0);
        testing::internal::GetCapturedStderr();
        const bool off = std::string(value) == "off";
        EXPECT_EQ(fs::exists(reminder), !off);
        int runs = 0;
        for (const auto& call : desktop.calls()) runs += call[0] == "systemd-run";
        EXPECT_EQ(runs, off ? 0 : 1);
    }
    // Installed settings outlast the test body, so they are replaced with an empty set to keep
    // later tests in the same process from seeing them.
    settings::installSettings({});
}

}  // namespace
}  // namespace zv
