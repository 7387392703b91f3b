#pragma once
// The persistent store on SQLite: one table of key → integer, WAL journal (or, where
// asked, a rollback journal) and full sync. Every value is read once at open; a set is committed
// before it returns, or, inside a group, together with the group's other sets when the group ends.
//
// What the disk does to us never costs the player what is already saved:
// - a file that is not our database, or fails SQLite's quick check, is moved aside
//   (never deleted) before anything is written, and the game starts with defaults;
// - a file that cannot be written (read-only mount, another copy of the game holding
//   it) is still read, and this run's changes are kept in memory;
// - a write that finds the file locked by another program or the disk full is kept
//   and tried again a little later, without ever holding up a frame for long;
// - one copy of the game owns the file: a second copy reads it but never writes, since its
//   values would be older than the first copy's;
// - what the player must know (a fresh start, saves that fail, saves that work again) is
//   said in playerNotice(), for the screen.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

class SqliteStore final : public engine::StoreBackend {
  public:
    // $XDG_DATA_HOME/zarvella/progress.db (else ~/.local/share/zarvella/progress.db).
    static std::filesystem::path defaultPath();

    // When a file that does not exist yet is made: at once, or left for openNow() (a page
    // draws its first frame meanwhile). Until then the store holds no value, as a new file
    // would, and keeps what is set for the file.
    enum class Making { AtOnce, Later };
    // True for the names of the keys the game saves. A file holding any other name has had
    // its bytes changed under it, and counts as damaged.
    using KnownKey = std::function<bool(std::string_view)>;
    // The journal beside the file. A page's files are copied whole to the browser's storage
    // after each commit: there a rollback journal, which holds only the pages of the last
    // commit, keeps the copies small, where a WAL grows with every commit until it
    // checkpoints and is copied whole each time.
    enum class Journal { Wal, Rollback };
    // Opens or creates the database at `path`, creating its directory. Never throws;
    // what went wrong, if anything, is reported and kept in notice(). Without `knownKey`
    // every name is taken.
    explicit SqliteStore(std::filesystem::path path, Making making = Making::AtOnce,
                         KnownKey knownKey = {}, Journal journal = Journal::Wal);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<std::int32_t> get(std::string_view key) override;
    void set(std::string_view key, std::int32_t value) override;
    void beginGroup() override;
    void endGroup() override;
    void retry() override;
    std::size_t unsaved() const override { return pending_.size() + dropped_; }
    const engine::StoreNotice& playerNotice() const override { return told_; }

    const std::filesystem::path& path() const { return path_; }
    // Every stored value, as the game reads them.
    const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }
    // True when nothing reaches the disk in this run.
    bool inMemory() const { return !canSave_; }
    // Another copy of the game held the file when this one opened it.
    bool openElsewhere() const { return told_.openElsewhere; }
    // Where a damaged file was moved, when one was.
    const std::optional<std::filesystem::path>& movedTo() const { return movedTo_; }
    // The message reported on opening, when there was one.
    const std::string& notice() const { return notice_; }
    // Makes the file left for later, with what was set meanwhile; false when none was left.
    bool openNow();
    bool openingLeft() const { return openingLeft_; }

  private:
    enum class Open { Ok, Unwritable, Damaged, Failed };
    void connect();
    Open open(std::string* why);
    Open readValues(std::string* why);
    // Makes the open connection ready to write; false with the reason otherwise.
    bool prepareWriting(std::string* why, int* code);
    // Takes the game's own lock on the file; false with the reason, and `elsewhere` set when
    // another copy of the game holds it.
    bool claimFile(std::string* why, bool* elsewhere);
    // A new thing to tell the player.
    void tell(std::string text, bool openElsewhere = false);
    bool write();
    void close();
    void say(std::string line);

    std::filesystem::path path_;
    KnownKey knownKey_;
    Journal journal_ = Journal::Wal;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    int lockFd_ = -1;
    // Every value, read once at open; gets never touch the disk.
    std::map<std::string, std::int32_t, std::less<>> values_;
    // Sets not yet on disk, in the order they were made.
    std::vector<std::pair<std::string, std::int32_t>> pending_;
    std::size_t dropped_ = 0;
    int groupDepth_ = 0;
    // False when this run cannot save at all; writes that failed for a passing reason
    // (a lock, a full disk) keep canSave_ and wait in pending_.
    bool canSave_ = false;
    bool writable_ = false;
    std::chrono::steady_clock::time_point lastAttempt_{};
    // How long a save waits for another writer: a few milliseconds in a frame, longer on leaving.
    int saveWaitMs_;
    int failCode_ = 0;  // SQLite's code for the last read that failed
    std::optional<std::filesystem::path> movedTo_;
    std::string notice_;
    bool writeFailureReported_ = false;
    engine::StoreNotice told_;
    bool openingLeft_ = false;  // the file is made by openNow()
};

}  // namespace zv
