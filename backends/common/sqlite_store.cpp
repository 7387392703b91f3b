#include "backends/common/sqlite_store.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "backends/common/paths.h"
#include "backends/common/report.h"

namespace zv {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO progress (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Errors that mean the bytes on disk are not (or no longer) our database, as opposed
// to the disk or the permissions being in the way.
bool isDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A name beside `path` that nothing uses yet, with the time of the move in it.
std::filesystem::path asideName(const std::filesystem::path& path) {
    std::string base = path.string() + ".damaged-" + timestamp();
    std::filesystem::path candidate = base;
    for (int n = 2;
         std::filesystem::exists(candidate) || std::filesystem::exists(candidate.string() + "-wal");
         ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Runs one statement whose rows are handed to `row`; returns the SQLite result code.
template <class Row>
int query(sqlite3* db, const char* sql, Row&& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

std::filesystem::path SqliteStore::defaultPath() {
    return paths::dataDirectory() / "progress.db";
}

SqliteStore::SqliteStore(std::filesystem::path path) : path_(std::move(path)) {
    std::string why;
    if (!paths::makeDirectories(path_.parent_path(), &why)) {
        say("cannot keep progress: " + why + "; this run's progress is kept in memory only");
        return;
    }
    // The journal files that were there before the game touched the file belong to it.
    std::vector<std::string> companions;
    for (const char* suffix : {"-wal", "-shm"})
        if (std::filesystem::exists(path_.string() + suffix)) companions.push_back(suffix);

    Open result = open(&why);
    if (result == Open::Ok) return;
    if (result == Open::ReadOnly) {
        say("the progress file " + path_.string() +
            " is read-only: the saved progress is used, but this run's changes are kept "
            "in memory only");
        return;
    }
    if (result == Open::Failed) {
        say("cannot open the progress file " + path_.string() + " (" + why +
            "); this run's progress is kept in memory only");
        return;
    }

    // The damaged file is still open: it is moved before closing, because closing the
    // last connection would remove its journal, which may hold the latest values.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::filesystem::path aside = asideName(path_);
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    if (!ec)
        for (const std::string& suffix : companions)
            std::filesystem::rename(path_.string() + suffix, aside.string() + suffix, ec);
    close();
    if (!std::filesystem::exists(aside)) {
        say("the progress file " + path_.string() + " cannot be read (" + why +
            ") and cannot be moved aside (" + ec.message() +
            "); it is left as it is and this run's progress is kept in memory only");
        return;
    }
    movedTo_ = aside;
    std::string reopenWhy;
    if (open(&reopenWhy) != Open::Ok) {
        close();
        say("the progress file " + path_.string() + " could not be read (" + why +
            "); it was moved to " + aside.string() + ", but a new one cannot be made (" +
            reopenWhy + "); this run's progress is kept in memory only");
        return;
    }
    say("the progress file " + path_.string() + " could not be read (" + why +
        "); it was moved to " + aside.string() + " and the game starts with fresh progress");
}

SqliteStore::~SqliteStore() {
    close();
}

void SqliteStore::close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
    values_.clear();
}

void SqliteStore::say(std::string line) {
    notice_ = line;
    backend::report(line);
}

SqliteStore::Open SqliteStore::open(std::string* why) {
    close();
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A damaged file stays open for the caller to move aside.
    auto fail = [&](int code) {
        *why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        if (isDamage(code)) return Open::Damaged;
        close();
        return Open::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // The first read of the file: a file that is not a database fails here.
    rc = query(db_, "SELECT count(*) FROM sqlite_master", [](sqlite3_stmt*) {});
    if (rc != SQLITE_OK) return fail(rc);
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly) {
        rc = query(db_, "PRAGMA journal_mode = WAL", [](sqlite3_stmt*) {});
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    bool hasTable = false;
    int otherObjects = 0;
    rc = query(db_, "SELECT name FROM sqlite_master", [&](sqlite3_stmt* s) {
        if (columnText(s, 0) == "progress")
            hasTable = true;
        else
            otherObjects++;
    });
    if (rc != SQLITE_OK) return fail(rc);
    if (!hasTable && otherObjects > 0) {
        *why = "it is a database of something else";
        return Open::Damaged;
    }
    if (!hasTable && readOnly) {
        *why = "the file is read-only";
        close();
        return Open::Failed;
    }
    if (!hasTable) {
        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    } else {
        std::vector<std::string> columns;
        rc = query(db_, "PRAGMA table_info(progress)", [&](sqlite3_stmt* s) {
            columns.push_back(columnText(s, 1) + " " + columnText(s, 2) + " " +
                              std::to_string(sqlite3_column_int(s, 5)));
        });
        if (rc != SQLITE_OK) return fail(rc);
        if (columns != std::vector<std::string>{"key TEXT 1", "value INTEGER 0"}) {
            *why = "its progress table has a different layout";
            return Open::Damaged;
        }
    }

    int ignored = 0;
    rc = query(db_, "SELECT key, value FROM progress", [&](sqlite3_stmt* s) {
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER ||
            v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            ignored++;
            return;
        }
        values_.emplace(columnText(s, 0), static_cast<std::int32_t>(v));
    });
    if (rc != SQLITE_OK) return fail(rc);
    if (ignored > 0)
        say("the progress file " + path_.string() + " holds " + std::to_string(ignored) +
            " value(s) that are not 32-bit integers; they read as their defaults");
    if (readOnly) {
        // The saved values are used; nothing can be written back.
        sqlite3_close(db_);
        db_ = nullptr;
        return Open::ReadOnly;
    }

    rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return Open::Ok;
}

std::optional<std::int32_t> SqliteStore::get(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SqliteStore::set(std::string_view key, std::int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    if (!db_) return;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, value);
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc != SQLITE_DONE && !writeFailureReported_) {
        writeFailureReported_ = true;
        backend::report("cannot save progress to " + path_.string() + " (" + sqlite3_errmsg(db_) +
                        "); the game goes on and keeps trying");
    }
}

}  // namespace zv
