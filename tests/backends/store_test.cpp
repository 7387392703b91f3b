// The progress file: values survive the process, a damaged file is kept aside and
// the game starts fresh, and a store that cannot reach the disk still works.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <map>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <regex>
#include <thread>

#include "backends/common/analytics_file.h"
#include "backends/common/sqlite_store.h"
#include "engine/engine.h"
#include "state/SavedKeys.h"
#include "tests/support/env.h"
#include "tests/support/files.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Opening creates the file when there is none, so the tests use this both to build databases and
// to change them. The ASSERT ends only this function: after a failed open the calling test goes
// on.
void sql(const fs::path& path, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // SQLite allocates the message only on failure and leaves the pointer null otherwise;
    // sqlite3_free takes either.
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// A closed store of `count` values, all in the main file.
void fillStore(const fs::path& path, int count) {
    // This is the layout the store accepts as its own. The OtherProgressLayout case below has a
    // table of the same name with other columns and must be refused.
    std::string statements =
        "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value "
        "INTEGER NOT NULL) WITHOUT ROWID;";
    // Each value equals the number at the end of its key, so a test can tell an untouched row by
    // itself: isLevelUnlocked7 holds 7.
    for (int i = 0; i < count; ++i)
        statements += "INSERT INTO progress VALUES ('isLevelUnlocked" + std::to_string(i) + "', " +
                      std::to_string(i) + ");";
    sql(path, statements.c_str());
}

// Paths in `dir` whose file name begins with `prefix`; rfind from position 0 can match only at the
// start. Directory order is unspecified, so the result is sorted, which puts a moved file ahead of
// its own "-wal", the same name with a longer ending.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// `file` is built from `dir`, so `dir` has to be declared first. The "nested" directory is not
// made here: a store opened on `file` must create it, and a test that writes the file itself
// before any store has to create it first.
class StoreTest : public ::testing::Test {
  protected:
    std::shared_ptr<const fs::path> dir = test::makeTempDir();
    fs::path file = *dir / "nested" / "progress.db";
};

TEST_F(StoreTest, ValuesSurviveReopeningAndMissingKeysReadAsAbsent) {
    // The extremes show that a 32-bit value comes back whole, and the zero that a stored 0 is not
    // taken for a missing key.
    const std::pair<const char*, std::int32_t> values[] = {
        {"coins", 1250},
        {"zero", 0},
        {"negative", -42},
        {"lowest", std::numeric_limits<std::int32_t>::min()},
        {"highest", std::numeric_limits<std::int32_t>::max()},
        {"Coins", 7},  // keys are case-sensitive
    };
    {
        SqliteStore store(file);
        EXPECT_FALSE(store.inMemory());
        EXPECT_TRUE(store.notice().empty());
        for (auto& [key, value] : values) store.set(key, value);
        store.set("coins", 1300);  // a second set replaces the first
    }
    SqliteStore reopened(file);
    EXPECT_EQ(reopened.get("coins"), 1300);
    // "coins" is skipped because the table still says 1250 while the store was last given 1300.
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

    // WAL mode is recorded in the database file itself, so a plain connection that never asked for
    // it reports it too.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// A page draws its first frame before it makes a new file: meanwhile the store reads as a new
// file would and keeps what is set; an existing file is read at once all the same.
TEST_F(StoreTest, ANewFileLeftForLaterKeepsWhatIsSetUntilItIsMade) {
    {
        SqliteStore store(file, SqliteStore::Making::Later);
        EXPECT_TRUE(store.openingLeft());
        EXPECT_EQ(store.get("coins"), std::nullopt);
        store.set("coins", 40);
        store.beginGroup();
        store.set("level", 2);
        store.endGroup();
        EXPECT_EQ(store.get("coins"), 40);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(store.inMemory());
        // Ending the group has not made the file: both sets, one outside the group and one inside,
        // are still waiting.
        EXPECT_EQ(store.unsaved(), 2u);

        // Only the call that does the opening returns true; the second finds nothing left to do.
        // The waiting sets are written as part of it, so the count falls to 0 without a retry.
        EXPECT_TRUE(store.openNow());
        EXPECT_FALSE(store.openNow());
        EXPECT_EQ(store.unsaved(), 0u);
        // A second store on the same file sees only what was committed, while `store` is still
        // open. Its own get would answer from the values it holds and prove nothing about the
        // disk.
        EXPECT_EQ(SqliteStore(file).get("level"), 2);
        store.set("coins", 41);
        EXPECT_EQ(SqliteStore(file).get("coins"), 41);
    }
    SqliteStore existing(file, SqliteStore::Making::Later);
    EXPECT_FALSE(existing.openingLeft());
    EXPECT_EQ(existing.get("coins"), 41);
    EXPECT_FALSE(existing.openNow());
}

// The destructor is the last chance to make a file that was left for later. It does so for values
// that wait, and leaves the disk untouched when there are none, so merely starting and leaving
// creates nothing.
TEST_F(StoreTest, ANewFileLeftForLaterIsMadeOnLeavingOnlyWhenSomethingWasSet) {
    { SqliteStore untouched(file, SqliteStore::Making::Later); }
    EXPECT_FALSE(fs::exists(file));
    {
        SqliteStore store(file, SqliteStore::Making::Later);
        store.set("coins", 9);
    }
    EXPECT_EQ(SqliteStore(file).get("coins"), 9);
}

// One way to spoil a progress file. `make` writes the file at the given path, whose directory must
// exist already. `name` becomes the last part of the test's name, so it may hold only letters,
// digits and underscores.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

// Joins the paths of StoreTest with one Damage per run, so the single test below is repeated for
// each kind in the list.
class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithItsJournalAndTheGameStartsFresh) {
    fs::create_directories(file.parent_path());
    GetParam().make(file);
    // Written after `make` has closed its own connection, so the database and this journal stand
    // side by side as the store finds them. The text is no valid journal, and it has to arrive
    // beside the moved file byte for byte.
    test::writeFile(file.string() + "-wal", "journal bytes");
    const std::string before = test::readFile(file);

    testing::internal::CaptureStderr();
    std::optional<fs::path> movedTo;
    engine::StoreNotice told;
    {
        // As the game opens it: with the names it saves.
        SqliteStore store(file, SqliteStore::Making::AtOnce, SavedKeys::isSavedKey);
        movedTo = store.movedTo();
        told = store.playerNotice();
        EXPECT_FALSE(store.inMemory());
        // Rows that could still be read are not carried over either. In the OneByteShort case the
        // old file held isLevelUnlocked3 = 3, yet the new store must not know the key.
        EXPECT_EQ(store.get("totalCoins"), std::nullopt);
        EXPECT_EQ(store.get("isLevelUnlocked3"), std::nullopt);
        store.set("totalCoins", 5);
    }
    const std::string err = testing::internal::GetCapturedStderr();

    // This has to be an ASSERT, since the optional is dereferenced from here on.
    ASSERT_TRUE(movedTo.has_value()) << err;
    // The player reads it too, with where the old file is kept.
    EXPECT_NE(told.text.find("a fresh start"), std::string::npos) << told.text;
    // The notice gives the file name, then a line break and "in " with the directory, so both
    // parts are matched as one string.
    EXPECT_NE(
        told.text.find(movedTo->filename().string() + "\nin " + movedTo->parent_path().string()),
        std::string::npos)
        << told.text;
    auto aside = filesStartingWith(file.parent_path(), "progress.db.damaged-");
    ASSERT_EQ(aside.size(), 2u) << err;  // the file and its -wal
    EXPECT_EQ(aside[0], *movedTo);
    EXPECT_EQ(test::readFile(*movedTo), before);
    EXPECT_EQ(test::readFile(movedTo->string() + "-wal"), "journal bytes");
    // One line that says what happened and where the old file went.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    EXPECT_NE(err.find("moved to " + movedTo->string()), std::string::npos) << err;

    // A store opened afresh on the original path finds the value set after the move, so the
    // replacement there is a sound database and not just values held in memory.
    EXPECT_EQ(SqliteStore(file).get("totalCoins"), 5);
}

// The first `find` in the file's bytes becomes `change`, of the same length.
void changeBytes(const fs::path& p, const std::string& find, const std::string& change) {
    // Replacing text by text of equal length keeps the file's size and every offset within its
    // pages, so the structure stays valid and only the key's spelling is wrong. The ASSERT catches
    // a search text the file does not hold, which would otherwise leave it undamaged.
    std::string bytes = test::readFile(p);
    const auto at = bytes.find(find);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, find.size(), change);
    test::writeFile(p, bytes);
}

// The last argument names each run after its Damage, so a failure reads as CutShort or
// OneByteShort instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStoreTest,
    ::testing::Values(
        Damage{"NotADatabase",
               [](const fs::path& p) { test::writeFile(p, "coins=1250\nlevel=3\n"); }},
        Damage{"CorruptHeader",
               [](const fs::path& p) {
                   // The length 16 is given because the signature ends in a NUL byte, at which a
                   // plain C string would stop. With 4080 filler bytes that makes 4096: a correct
                   // signature followed by a header of nonsense.
                   test::writeFile(
                       p, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'));
               }},
        Damage{"SomeOtherDatabase",
               [](const fs::path& p) { sql(p, "CREATE TABLE photos (id INTEGER, data BLOB)"); }},
        // A file of 8192 bytes cut after 5000 still opens and reads as junk values.
        Damage{"CutShort",
               [](const fs::path& p) {
                   // With pages of 4096 bytes, cutting at 5000 keeps the first page whole and 904
                   // bytes of the second. The size check guards that sum, should SQLite lay the
                   // rows out in fewer pages.
                   fillStore(p, 120);
                   std::string bytes = test::readFile(p);
                   ASSERT_GE(bytes.size(), 8192u);
                   test::writeFile(p, bytes.substr(0, 5000));
               }},
        Damage{"PageOverwritten",
               [](const fs::path& p) {
                   // Fills bytes 4196 to 8191, the second page except for its first 100 bytes. The
                   // file keeps its length and its first page, so the damage shows only to a check
                   // that goes through the pages.
                   fillStore(p, 400);
                   std::string bytes = test::readFile(p);
                   ASSERT_GE(bytes.size(), 3 * 4096u);
                   std::fill(bytes.begin() + 4096 + 100, bytes.begin() + 2 * 4096, '\x5a');
                   test::writeFile(p, bytes);
               }},
        Damage{"OtherProgressLayout",
               [](const fs::path& p) {
                   // A table called progress is not enough to make the file ours: the columns have
                   // to match as well.
                   sql(p,
                       "CREATE TABLE progress (name TEXT, amount REAL); "
                       "INSERT INTO progress VALUES ('coins', 2.5)");
               }},
        // Damage the quick check cannot see: one flipped bit in a key's name (a letter, a
        // digit) and a file one byte short of its last page.
        Damage{"KeyNameChanged",
               [](const fs::path& p) {
                   // 'c' is 0x63 and 'k' is 0x6B, one bit apart. The database stays well formed,
                   // so only comparing the key with the names the game saves can reveal the
                   // change.
                   fillStore(p, 3);
                   sql(p, "INSERT INTO progress VALUES ('HighestUnlockedLevel', 17)");
                   changeBytes(p, "HighestUnlockedLevel", "HighestUnlokkedLevel");
               }},
        Damage{"KeyNumberChanged",
               [](const fs::path& p) {
                   // '2' is 0x32 and ':' is 0x3A, again one bit. ':' still sorts after '1', so the
                   // keys remain in order and the index looks intact.
                   fillStore(p, 3);
                   changeBytes(p, "isLevelUnlocked2", "isLevelUnlocked:");
               }},
        Damage{"OneByteShort",
               [](const fs::path& p) {
                   // SQLite files are a whole number of pages long, so a length one byte under
                   // such a multiple shows that the end is gone.
                   fillStore(p, 120);
                   std::string bytes = test::readFile(p);
                   test::writeFile(p, bytes.substr(0, bytes.size() - 1));
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ValuesThatAreNotIntegersReadAsDefaultsAndTheRestIsKept) {
    {
        SqliteStore store(file);
        store.set("coins", 40);
    }
    // An INTEGER column in SQLite still stores text that is not a number, so 'abc' goes in as it
    // is. The other value is 2 to the power 40, an integer but too large for the 32 bits the store
    // hands out.
    sql(file, "INSERT INTO progress VALUES ('text', 'abc'), ('huge', 1099511627776)");
    testing::internal::CaptureStderr();
    SqliteStore store(file);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.get("coins"), 40);
    EXPECT_EQ(store.get("text"), std::nullopt);
    EXPECT_EQ(store.get("huge"), std::nullopt);
    // Unreadable values alone do not make the file damaged: it stays in place, and the one report
    // counts both of them.
    EXPECT_FALSE(store.movedTo().has_value());
    EXPECT_NE(err.find("2 value(s)"), std::string::npos) << err;
}

TEST_F(StoreTest, WithNoPlaceOnDiskTheStoreLivesInMemoryAndSaysSo) {
    // A regular file where the directory should be: no user, root included, can write there.
    test::writeFile(*dir / "blocker", "x");
    testing::internal::CaptureStderr();
    SqliteStore store(*dir / "blocker" / "progress.db");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.inMemory());
    EXPECT_NE(err.find("in memory"), std::string::npos) << err;
    store.set("coins", 9);
    EXPECT_EQ(store.get("coins"), 9);
    // The store must not remove or overwrite what stands in its way to get a place on disk.
    EXPECT_EQ(test::readFile(*dir / "blocker"), "x");
}

// The two answers below come from one process with different variables, so defaultPath has to read
// the environment at each call and may not remember its first result.
TEST_F(StoreTest, DefaultPathFollowsXdgDataHome) {
    test::ScopedEnv env;
    env.set("XDG_DATA_HOME", dir->c_str());
    EXPECT_EQ(SqliteStore::defaultPath(), *dir / "zarvella" / "progress.db");
    // A relative XDG path is not valid and falls back to the home directory.
    env.set("XDG_DATA_HOME", "relative/ignored");
    env.set("HOME", "/home/player");
    EXPECT_EQ(SqliteStore::defaultPath(),
              fs::path("/home/player/.local/share/zarvella/progress.db"));
}

// ---- Groups, other writers, a read-only disk and a full one ----

// The value of `key` as another program reading the file sees it.
std::optional<std::int64_t> onDisk(const fs::path& file, const char* key) {
    // A connection of its own, read-only, so it sees just what was committed and never creates the
    // file. An empty result can mean that the file did not open, that it has no progress table or
    // that the key is absent. The value is read as 64 bits, so one too large for the store would
    // show as it is.
    sqlite3* db = nullptr;
    std::optional<std::int64_t> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1", -1, &stmt,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands back a handle even when the open fails, so it is closed on both paths;
    // closing or finalizing a null pointer does nothing.
    sqlite3_close(db);
    return value;
}

// Tries the store's queued writes until none is left or about two seconds have passed.
void retryUntilSaved(SqliteStore& store) {
    // 100 rounds of 20 ms make the two seconds. Running out of rounds is not reported here, so the
    // caller has to check unsaved() afterwards.
    for (int i = 0; i < 100 && store.unsaved() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        store.retry();
    }
}

TEST_F(StoreTest, AGroupOfSetsReachesTheDiskTogetherWhenTheOutermostGroupEnds) {
    SqliteStore store(file);
    store.beginGroup();
    store.set("totalCoins", 50);
    store.beginGroup();
    store.set("isSkinsUnlocked3", 1);
    store.endGroup();
    // The inner group has ended but the outer one is still open, so neither value may be on disk.
    // Were the inner end to commit, a crash between the two ends could leave half of the outer
    // group saved.
    EXPECT_EQ(onDisk(file, "totalCoins"), std::nullopt);
    EXPECT_EQ(onDisk(file, "isSkinsUnlocked3"), std::nullopt);
    // The store's own readers see a set at once, even while the group holds it back from the disk.
    EXPECT_EQ(store.get("totalCoins"), 50);
    store.endGroup();
    EXPECT_EQ(onDisk(file, "totalCoins"), 50);
    EXPECT_EQ(onDisk(file, "isSkinsUnlocked3"), 1);
    EXPECT_EQ(store.unsaved(), 0u);
}

TEST_F(StoreTest, ALockHeldByAnotherProgramQueuesTheWriteUntilItIsReleased) {
    SqliteStore store(file);
    store.set("coins", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock without changing anything. In WAL mode others can still
    // read, so only the store's writes are held up.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    testing::internal::CaptureStderr();
    store.set("coins", 2);
    store.set("level", 4);
    // Two failed sets and this retry must give one line on stderr between them, or a long lock
    // would flood it.
    store.retry();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.get("coins"), 2);
    EXPECT_EQ(store.unsaved(), 2u);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("tries again"), std::string::npos) << err;

    // Ending the empty transaction releases the lock; from here a retry can succeed.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    testing::internal::CaptureStderr();
    retryUntilSaved(store);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.unsaved(), 0u);
    EXPECT_EQ(onDisk(file, "coins"), 2);
    EXPECT_EQ(onDisk(file, "level"), 4);
}

// Leaving waits for another program's lock to go, whether it was there when the file was
// opened or came at a save, and whenever it goes within the wait.
TEST_F(StoreTest, LeavingWaitsForAnotherWritersLockHoweverTheFileWasOpened) {
    SqliteStore(file).set("coins", 1);
    for (bool lockedAtOpen : {true, false})
        for (int releasedAfterMs : {50, 300, 1200}) {
            SCOPED_TRACE(std::string(lockedAtOpen ? "locked at open" : "locked at a save") +
                         ", released after " + std::to_string(releasedAfterMs) + " ms");
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
            testing::internal::CaptureStderr();
            // This store is opened before the lock is taken. When the lock should already be there
            // at open, it is dropped and a new one made under the lock; otherwise it stays, and
            // the lock first meets it at the set.
            auto store = std::make_unique<SqliteStore>(file);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            if (lockedAtOpen) {
                store.reset();
                store = std::make_unique<SqliteStore>(file);
            }
            // The wait itself is the value saved. It differs from what the round before left on
            // disk (1200 is followed by 50), so an old value cannot pass for a new one.
            store->set("coins", releasedAfterMs);
            EXPECT_EQ(store->unsaved(), 1u);
            EXPECT_NE(store->playerNotice().text.find("cannot be saved now"), std::string::npos)
                << store->playerNotice().text;
            std::thread release([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(releasedAfterMs));
                sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            });
            // The destructor has to hold on until the other thread commits, up to 1200 ms here,
            // and then write. A destructor that gave up at once would leave the previous round's
            // value in the file.
            store.reset();
            // The thread uses `other`, so it has to finish before that connection is closed.
            release.join();
            sqlite3_close(other);
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(onDisk(file, "coins"), releasedAfterMs);
        }
}

// A file in the old rollback journal, half way through another program's transaction: the
// file alone is neither the old values nor the new ones, so it is not read as it stands, and
// nothing is judged damaged or moved.
TEST_F(StoreTest, AFileWhoseJournalIsAnotherWritersIsNeitherReadAsItStandsNorMoved) {
    fs::create_directories(file.parent_path());
    fillStore(file, 50);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // A cache of a few pages spills the transaction's pages into the file before it commits.
    sql(file, "PRAGMA journal_mode = DELETE");
    // BEGIN EXCLUSIVE keeps other connections from reading a file in rollback mode. The update
    // adds 1000 to each value, and the insert doubles the 50 rows under keys ending in 'x', which
    // dirties more pages than the small cache can hold.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA cache_size = 2; BEGIN EXCLUSIVE; "
                           "UPDATE progress SET value = value + 1000; "
                           "INSERT INTO progress SELECT key || 'x', value FROM progress;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The journal holds the old pages, which are needed to get back from the half-written file to
    // a consistent one.
    ASSERT_TRUE(fs::exists(file.string() + "-journal"));
    const std::string before = test::readFile(file);

    testing::internal::CaptureStderr();
    {
        SqliteStore store(file, SqliteStore::Making::AtOnce, SavedKeys::isSavedKey);
        EXPECT_FALSE(store.movedTo().has_value());
        EXPECT_TRUE(store.inMemory());
        EXPECT_EQ(store.playerNotice().text.find("Saved progress cannot be read now"), 0u)
            << store.playerNotice().text;
        // This goes to memory only. The last check of the test would find 1 instead of 7 had it
        // reached the file.
        store.set("isLevelUnlocked7", 1);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(filesStartingWith(file.parent_path(), "progress.db.damaged-").empty()) << err;
    EXPECT_EQ(test::readFile(file), before);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    SqliteStore store(file, SqliteStore::Making::AtOnce, SavedKeys::isSavedKey);
    // The rollback restored the old pages: 50 rows again, without the keys ending in 'x', and
    // isLevelUnlocked7 is 7, neither the 1007 of the abandoned update nor the 1 set in memory.
    EXPECT_EQ(store.values().size(), 50u);
    EXPECT_EQ(store.get("isLevelUnlocked7"), 7);
}

// A second copy reads the progress as it was when it started: whatever it wrote later, even
// once the first copy has gone, would put older values over the first copy's newer ones.
TEST_F(StoreTest, ASecondCopyOfTheGameIsToldAndNeverWrites) {
    // Held by pointer so that the first copy can leave in the middle of the test while the second
    // stays.
    auto first = std::make_unique<SqliteStore>(file);
    first->set("coins", 1);
    testing::internal::CaptureStderr();
    SqliteStore second(file);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("another copy of the game"), std::string::npos) << err;
    EXPECT_TRUE(second.openElsewhere());
    const engine::StoreNotice told = second.playerNotice();
    EXPECT_TRUE(told.openElsewhere);
    EXPECT_NE(told.text.find("already open"), std::string::npos) << told.text;
    EXPECT_EQ(second.get("coins"), 1);
    second.set("coins", 5);
    EXPECT_EQ(second.unsaved(), 1u);

    first->set("coins", 9);
    first.reset();
    second.set("coins", 6);
    second.retry();
    // unsaved() counts sets, not keys: coins was set to 5 and then to 6, which makes two. The
    // first copy has gone by now, so the retry could get the lock, and still it must not write.
    EXPECT_EQ(second.unsaved(), 2u);
    EXPECT_EQ(onDisk(file, "coins"), 9);
    // `second` is still alive here, yet a new store is not told that the file is open elsewhere: a
    // copy that came second does not itself count as the one holding the file.
    EXPECT_FALSE(SqliteStore(file).openElsewhere());
}

// A headless copy of the game whose trace comes through a pipe: it plays only as far as the
// test reads, so that it can be held with the progress open.
class HeldCopy : public test::TraceLog {
  public:
    HeldCopy(const fs::path& dir, const std::vector<std::string>& args) {
        // If the pipe cannot be made, `pid_` stays -1 and `in_` null: readUntil then returns
        // false, finish returns -1 and the destructor has nothing to kill.
        int fds[2];
        if (pipe(fds) != 0) return;
        // The descriptor's number is part of the name, so two copies alive at once in one
        // directory write to different files.
        const std::string err = (dir / ("copy" + std::to_string(fds[0]) + ".err")).string();
        std::vector<std::string> all{ZV_BINARY, "--headless", "--trace", "-"};
        all.insert(all.end(), args.begin(), args.end());
        // The pointers lead into the strings of `all`, so they are taken only once that vector is
        // complete: growing it later could move the strings. execv needs the null pointer at the
        // end.
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            // The trace written to "-" goes to standard output, which becomes the pipe. The child
            // closes both original descriptors, so its standard output is its one remaining hold
            // on the pipe.
            dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(errFd, STDERR_FILENO);
            for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
                setenv(name, dir.c_str(), 1);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit leaves without running the exit handlers or
            // flushing the output buffers that the child inherited from the test process.
            _exit(127);
        }
        ::close(fds[1]);
        // The parent's write end is closed before it reads; while that was open, the end of the
        // child's trace would never show as the end of the file.
        in_ = fdopen(fds[0], "r");
    }
    // The kill comes first, so that finish only has to read what is left in the pipe and then
    // collect the process. After an earlier finish `pid_` is -1, and no signal can go to a number
    // the system has given to another process.
    ~HeldCopy() {
        if (pid_ > 0) kill(pid_, SIGKILL);
        finish();
    }

    // Reads the trace up to the `nth` event `ev`; false when the trace ends first.
    bool readUntil(std::string_view ev, int nth = 1) {
        char* line = nullptr;
        std::size_t capacity = 0;
        bool found = false;
        // getline allocates the buffer and enlarges it as needed, so one free after the loop is
        // enough. Each line is kept in `trace`, also those passed over, so later counts cover the
        // whole run. `nth` goes down only on a match: with 2, the first match leaves 1 and the
        // second ends the loop.
        while (in_ && !found && getline(&line, &capacity, in_) > 0) {
            trace.push_back(test::Json::parse(line, nullptr, false));
            found = trace.back().value("ev", "") == ev && --nth == 0;
        }
        std::free(line);
        return found;
    }
    // Reads the rest of the trace; the exit status.
    int finish() {
        // No event is expected to have an empty name, so this reads to the end. It also lets the
        // copy run on, since a writer blocks once the pipe is full. A second call finds nothing to
        // read or wait for and returns the status already known.
        readUntil("");
        if (in_) std::fclose(in_);
        in_ = nullptr;
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) exitCode_ = WEXITSTATUS(status);
        pid_ = -1;
        return exitCode_;
    }

  private:
    pid_t pid_ = -1;
    std::FILE* in_ = nullptr;
    int exitCode_ = -1;
};

// The last value of each key the copy's trace says it set.
std::map<std::string, std::int64_t> lastSets(const test::TraceLog& copy) {
    // Events come in the order of the trace, so a later set of a key overwrites an earlier one.
    std::map<std::string, std::int64_t> last;
    for (const test::Json& e : copy.events("store"))
        last[e["key"].get<std::string>()] = e["value"].get<std::int64_t>();
    return last;
}

// Two copies on one progress file, the second started while the first plays (after its first
// or its second save), leaving before it or after it: whatever the second does, every value
// the first saved is on disk at the end, and the second says on screen why it saves nothing.
TEST(StoreInGame, TwoCopiesOnOneStoreInEitherOrderLoseNothingTheFirstSaved) {
    struct Case {
        bool firstLeavesFirst;
        int afterSaves;
        int seed;
    };
    for (const Case c :
         {Case{false, 1, 3}, Case{true, 1, 5}, Case{false, 2, 8}, Case{true, 2, 4}}) {
        SCOPED_TRACE(
            std::string(c.firstLeavesFirst ? "the first leaves first" : "the second leaves first") +
            ", after " + std::to_string(c.afterSaves) + " save(s), seed " + std::to_string(c.seed));
        auto dir = test::makeTempDir();
        const std::string store = (*dir / "progress.db").string();
        HeldCopy first(*dir, {"--store", store, "--autoplay", "--seconds", "150", "--seed",
                              std::to_string(c.seed)});
        // From here the first copy can go no further than the pipe's buffer allows, so it still
        // has the progress open when the second starts.
        ASSERT_TRUE(first.readUntil("saved", c.afterSaves));
        // The second copy starts from older values and has its own to write.
        const std::vector<std::string> second{"--store",
                                              store,
                                              "--autoplay",
                                              "--seconds",
                                              "60",
                                              "--seed",
                                              std::to_string(c.seed + 1),
                                              "--set",
                                              "totalCoins=1",
                                              "--set",
                                              "HighestUnlockedLevel=1"};
        test::TraceLog seen;
        // To have the first leave first, the second is held too: once its notice has been read it
        // is known to be running, and the first is then played to its end. In the other order the
        // second simply runs to completion while the first is held.
        if (c.firstLeavesFirst) {
            HeldCopy copy(*dir, second);
            ASSERT_TRUE(copy.readUntil("notice"));
            EXPECT_EQ(first.finish(), 0);
            copy.finish();
            ASSERT_NE(copy.last("end"), nullptr);
            // Copies just the trace part out of the HeldCopy, which is destroyed at the end of
            // this block.
            seen = copy;
        } else {
            test::RunResult run = test::runGame(second);
            ASSERT_NE(run.last("end"), nullptr) << run.err;
            EXPECT_EQ(first.finish(), 0);
            seen = run;
        }
        const test::Json* told = seen.first("notice");
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->value("text", "").rfind("Zarvella is already open", 0), 0u) << *told;
        // The second copy did set values, as the next check shows, but none of them may be
        // reported as saved.
        EXPECT_EQ(seen.count("saved"), 0u);
        EXPECT_GT(seen.count("store"), 0u) << "the second copy had nothing to write";

        const std::map<std::string, std::int64_t> saved = lastSets(first);
        ASSERT_FALSE(saved.empty());
        ASSERT_NE(first.last("saved"), nullptr);
        // The last save's count of writes equals the number of sets in the trace, so nothing the
        // first copy set was still waiting when it left. The loop then compares the final value of
        // each key with the disk.
        EXPECT_EQ(first.last("saved")->value("writes", 0u), first.count("store"));
        for (const auto& [key, value] : saved) EXPECT_EQ(onDisk(store, key.c_str()), value) << key;
        EXPECT_EQ(first.count("notice"), 0u);
    }
}

TEST(StoreInGame, FourCopiesStartedTogetherOnANewStoreAllRun) {
    auto dir = test::makeTempDir();
    const fs::path file = *dir / "progress.db";
    // The vector has its full size before the threads start, so each one writes to its own element
    // and nothing moves. `i` is captured by value because the loop goes on changing it.
    std::vector<test::RunResult> runs(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < runs.size(); ++i)
        threads.emplace_back([&, i] {
            runs[i] = test::runGame({"--store", file.string(), "--seconds", "0.5"});
        });
    for (auto& t : threads) t.join();
    for (const auto& run : runs) {
        EXPECT_TRUE(run.ok()) << run.err;
        // Copies racing to create the table could meet one another's; that must not surface as an
        // error. Nor may one of them take a file another is still making for a damaged one, which
        // the search for "moved to" and the directory listing rule out.
        EXPECT_EQ(run.err.find("already exists"), std::string::npos) << run.err;
        EXPECT_EQ(run.first("log",
                            [](const test::Json& e) {
                                return e["line"].get<std::string>().find("moved to") !=
                                       std::string::npos;
                            }),
                  nullptr);
    }
    EXPECT_TRUE(filesStartingWith(*dir, "progress.db.damaged-").empty());
}

// A file system mounted for one test: root only.
class Mount {
  public:
    // A read-only view of `source` at `target`.
    static std::unique_ptr<Mount> readOnly(const fs::path& source, const fs::path& target) {
        fs::create_directories(target);
        // Linux ignores the read-only flag on the first bind, so the view is bound as it is and
        // then remounted read-only. The Mount object is made between the two steps: if the second
        // fails, its destructor undoes the first.
        if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) return nullptr;
        auto m = std::make_unique<Mount>(target);
        if (mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return nullptr;
        return m;
    }
    static std::unique_ptr<Mount> tmpfs(const fs::path& target, const char* size) {
        fs::create_directories(target);
        const std::string data = std::string("size=") + size;
        if (mount("tmpfs", target.c_str(), "tmpfs", 0, data.c_str()) != 0) return nullptr;
        return std::make_unique<Mount>(target);
    }
    explicit Mount(fs::path target) : target_(std::move(target)) {}
    // MNT_DETACH takes the mount out of the tree at once, even while something still has a file
    // open on it, so the directory does not stay covered after a failed check.
    ~Mount() { umount2(target_.c_str(), MNT_DETACH); }

  private:
    fs::path target_;
};

// Use it directly in a test body: GTEST_SKIP returns from the function it stands in. `what` has to
// be a string literal, since it is joined to its neighbours, and the caller's semicolon ends the
// statement.
#define SKIP_UNLESS_MOUNTED(m, what)                                       \
    if (!(m))                                                              \
    GTEST_SKIP() << "cannot mount " what " here (" << std::strerror(errno) \
                 << "): the test needs root and the right to mount; run it as root"

TEST_F(StoreTest, OnAReadOnlyMountTheSavedProgressIsShownAndChangesStayInMemory) {
    if (geteuid() != 0) GTEST_SKIP() << "a read-only bind mount needs root";
    // A file closed cleanly, and one whose last values are still in its journal.
    for (bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "with its journal" : "closed cleanly");
        // Characters that mean something in a file: URI.
        const fs::path source = *dir / (journal ? "journal #1?%41" : "clean #1?%41");
        // Put unescaped into a URI, '#' would end the path, '?' would begin the parameters and %41
        // would turn into 'A', so the store would look for a file that is not there.
        fs::create_directories(source);
        sql(source / "progress.db",
            "PRAGMA journal_mode = WAL; CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, "
            "value INTEGER NOT NULL) WITHOUT ROWID; INSERT INTO progress VALUES ('coins', 777)");
        if (journal) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((source / "progress.db").c_str(), &db), SQLITE_OK);
            // Normally the last connection to close copies the journal into the main file and
            // deletes it. With that switched off, level = 5 stays in the -wal file alone.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_exec(db, "INSERT INTO progress VALUES ('level', 5)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ASSERT_TRUE(fs::exists(source / "progress.db-wal"));
        }
        auto mounted = Mount::readOnly(source, source.string() + "-ro");
        SKIP_UNLESS_MOUNTED(mounted, "a read-only bind mount");
        const fs::path file = source.string() + "-ro/progress.db";

        testing::internal::CaptureStderr();
        SqliteStore store(file);
        store.set("coins", 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(store.get("coins"), 1);
        EXPECT_TRUE(store.inMemory());
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("cannot be written"), std::string::npos) << err;
        EXPECT_EQ(store.playerNotice().text,
                  "Progress cannot be saved (the file is read-only)\n"
                  "This run's progress will not be kept");
        // A new store on the same mount still reads 777, so the 1 set above lived only in the
        // first store's memory.
        EXPECT_EQ(SqliteStore(file).get("coins"), 777);
        if (journal) {
            // This value exists nowhere but in the journal, so reading the main file by itself
            // would miss it.
            EXPECT_EQ(SqliteStore(file).get("level"), 5);
        }
    }
}

TEST_F(StoreTest, OnAFullDiskProgressIsReadAndSavedOnceThereIsRoomAgain) {
    if (geteuid() != 0) GTEST_SKIP() << "a tiny tmpfs needs root";
    const fs::path disk = *dir / "tiny";
    auto mounted = Mount::tmpfs(disk, "256k");
    SKIP_UNLESS_MOUNTED(mounted, "a tmpfs");
    const fs::path file = disk / "progress.db";
    SqliteStore(file).set("coins", 10);
    auto fill = [&] {
        std::ofstream out(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // The loop ends when a write fails, which here happens once the tmpfs has no room left.
        while (out.write(block.data(), block.size())) {
        }
    };
    // Full from the start (the file is read as it stands), then full at a save.
    for (bool fullAtOpen : {true, false}) {
        SCOPED_TRACE(fullAtOpen ? "full at open" : "full at a save");
        std::unique_ptr<SqliteStore> store;
        testing::internal::CaptureStderr();
        // The order around the opening makes the two cases: filled before it, the store meets a
        // full disk as it opens; filled after it, the first trouble comes at the set.
        if (fullAtOpen) fill();
        store = std::make_unique<SqliteStore>(file);
        if (!fullAtOpen) fill();
        EXPECT_EQ(store->get("coins"), 10);
        EXPECT_FALSE(store->inMemory());
        store->set("level", 3);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(store->unsaved(), 1u) << err;
        EXPECT_NE(err.find(fullAtOpen ? "wait in memory" : "tries again"), std::string::npos)
            << err;
        EXPECT_EQ(store->playerNotice().text,
                  "Progress cannot be saved now (the disk is full)\nThe game keeps trying");

        fs::remove(disk / "filler");
        testing::internal::CaptureStderr();
        // With room again, this set also carries the one that was waiting: level and skin are both
        // on disk, without a call to retry.
        store->set("skin", 2);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(store->unsaved(), 0u);
        EXPECT_EQ(store->playerNotice().text, "Progress is saved again");
        EXPECT_EQ(onDisk(file, "level"), 3);
        EXPECT_EQ(onDisk(file, "skin"), 2);
        store.reset();
        // Leaves coins alone for the next round; otherwise the level and skin of this round could
        // satisfy its checks. The store is closed first, so no other connection is in the way.
        sql(file, "DELETE FROM progress WHERE key != 'coins'");
    }
}

TEST(StoreInGame, ADamagedFileIsReportedInTheTraceAndTheGameRuns) {
    auto dir = test::makeTempDir();
    fs::path file = *dir / "progress.db";
    test::writeFile(file, "definitely not a database");
    auto run =
        test::runGame({"--store", file.string(), "--seconds", "0.5", "--set", "totalCoins=3"});
    ASSERT_TRUE(run.ok()) << run.err;
    // "moved to" is the wording the store prints to stderr; in the game the same report has to
    // arrive as a log event in the trace.
    const test::Json* log = run.first("log", [](const test::Json& e) {
        return e["line"].get<std::string>().find("moved to") != std::string::npos;
    });
    ASSERT_NE(log, nullptr) << run.out;
    // What the window shows, the headless run traces in the same words.
    const test::Json* told = run.first("notice");
    ASSERT_NE(told, nullptr) << run.out;
    EXPECT_EQ(told->value("text", "").rfind("Saved progress was damaged: a fresh start", 0), 0u)
        << *told;
    EXPECT_EQ(run.count("notice"), 1u);
    EXPECT_EQ(filesStartingWith(*dir, "progress.db.damaged-").size(), 1u);
    // The value given by --set went into the fresh file that took the damaged one's place.
    EXPECT_EQ(SqliteStore(file).get("totalCoins"), 3);
    ASSERT_NE(run.last("end"), nullptr);
}

// ---- The other files of the data directory ----

TEST(AnalyticsFile, AppendsOneJsonLinePerProgressionEvent) {
    auto dir = test::makeTempDir();
    AnalyticsFile sink(*dir / "sub" / "analytics.jsonl");
    sink.initialise();
    sink.progression("Start", "1.0.0", "Level 3");
    sink.progression("Fail", "1.0.0", "Level \"3\"");
    // The sink is still open while the file is read, so each line has to be written out by the
    // time progression returns. The quotes in the second event show that its text is escaped, as
    // each line must parse by itself.
    std::ifstream in(sink.path());
    std::vector<test::Json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(test::Json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["status"], "Start");
    EXPECT_EQ(lines[0]["p1"], "1.0.0");
    EXPECT_EQ(lines[1]["status"], "Fail");
    EXPECT_EQ(lines[1]["p2"], "Level \"3\"");
    EXPECT_TRUE(std::regex_match(lines[0]["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
        << lines[0]["time"];
}

TEST(AnalyticsFile, AWriteFailureIsReportedOnceAndNothingElseHappens) {
    auto dir = test::makeTempDir();
    test::writeFile(*dir / "blocker", "x");
    AnalyticsFile sink(*dir / "blocker" / "analytics.jsonl");
    testing::internal::CaptureStderr();
    sink.initialise();
    // Setting up and three events all meet the same obstacle, yet only one line may appear on
    // stderr.
    for (int i = 0; i < 3; ++i) sink.progression("Complete", "1.0.0", "Level 1");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("analytics"), std::string::npos) << err;
}

// However long the game is played, its analytics take at most twice the limit: the full file
// becomes analytics.jsonl.1 and every line stays whole.
TEST(AnalyticsFile, AFullFileIsMovedAsideAndBothStayUnderTheLimit) {
    auto dir = test::makeTempDir();
    constexpr std::uintmax_t kLimit = 1000;
    AnalyticsFile sink(*dir / "analytics.jsonl", kLimit);
    sink.initialise();
    const fs::path older = *dir / "analytics.jsonl.1";
    std::size_t lines = 0;
    for (int level = 1; level <= 100; ++level) {
        sink.progression("Complete", "1.0.0", "Level " + std::to_string(level));
        // Checked after each event, so the full file has to be moved before a line that would take
        // it over 1000 bytes, not after.
        ASSERT_LE(fs::file_size(sink.path()), kLimit) << level;
        if (fs::exists(older)) {
            ASSERT_LE(fs::file_size(older), kLimit);
        }
    }
    // An event's time, status, version and level alone take over 40 characters, so 100 events need
    // more than 4000 bytes while the two files hold at most 2000. Older events are therefore
    // dropped, and the test asks that the remaining lines parse and that the newest is Level 100,
    // not that all 100 are there.
    for (const fs::path& file : {older, sink.path()}) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line); ++lines)
            EXPECT_EQ(test::Json::parse(line)["status"], "Complete");
    }
    EXPECT_GT(lines, 0u);
    std::ifstream newest(sink.path());
    std::string last;
    for (std::string line; std::getline(newest, line);) last = line;
    EXPECT_EQ(test::Json::parse(last)["p2"], "Level 100");
}

}  // namespace
}  // namespace zv
