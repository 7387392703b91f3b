#pragma once
// The persistent store on SQLite: one table of key → integer, WAL journal and full
// sync, every set committed before it returns. A file that cannot be read as our
// database is moved aside (never deleted) and the game starts with defaults; when
// not even that is possible the store lives in memory for this run.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/backend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

class SqliteStore final : public engine::StoreBackend {
  public:
    // $XDG_DATA_HOME/zarvella/progress.db (else ~/.local/share/zarvella/progress.db).
    static std::filesystem::path defaultPath();

    // Opens or creates the database at `path`, creating its directory. Never throws;
    // what went wrong, if anything, is reported and kept in notice().
    explicit SqliteStore(std::filesystem::path path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<std::int32_t> get(std::string_view key) override;
    void set(std::string_view key, std::int32_t value) override;

    const std::filesystem::path& path() const { return path_; }
    // True when nothing reaches the disk in this run.
    bool inMemory() const { return db_ == nullptr; }
    // Where a damaged file was moved, when one was.
    const std::optional<std::filesystem::path>& movedTo() const { return movedTo_; }
    // The message reported on opening, when there was one.
    const std::string& notice() const { return notice_; }

  private:
    enum class Open { Ok, ReadOnly, Damaged, Failed };
    Open open(std::string* why);
    void close();
    void say(std::string line);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    // Every value, read once at open; gets never touch the disk.
    std::map<std::string, std::int32_t, std::less<>> values_;
    std::optional<std::filesystem::path> movedTo_;
    std::string notice_;
    bool writeFailureReported_ = false;
};

}  // namespace zv
