#include "backends/common/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "backends/common/paths.h"
#include "backends/common/report.h"

namespace zv {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO progress (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Opening may wait a while for another writer: no frame has been drawn yet. A save
// waits only a few milliseconds, then stays queued for the next try.
constexpr int kOpenWaitMs = 1000;
constexpr int kSaveWaitMs = 4;
constexpr int kExitWaitMs = 2000;
constexpr auto kRetryEvery = std::chrono::milliseconds(250);

// Errors that mean the bytes on disk are not (or no longer) our database, as opposed
// to the disk or the permissions being in the way.
bool isDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Errors that no later try will cure in this run.
bool isLasting(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// The files SQLite keeps beside the database; a journal may hold its latest values.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// A name beside `path` that nothing uses yet, with the time of the move in it.
std::filesystem::path asideName(const std::filesystem::path& path) {
    std::string base = path.string() + ".damaged-" + timestamp();
    auto taken = [](const std::filesystem::path& candidate) {
        if (std::filesystem::exists(candidate)) return true;
        for (const char* suffix : kCompanions)
            if (std::filesystem::exists(candidate.string() + suffix)) return true;
        return false;
    };
    std::filesystem::path candidate = base;
    for (int n = 2; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// A file: URI of `path` that SQLite reads back as the same path: '%', '?' and '#' would
// otherwise start an escape, the query or a fragment.
std::string fileUri(const std::filesystem::path& path, const char* query) {
    std::string uri = path.is_absolute() ? "file://" : "file:";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : path.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c == 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += char(c);
        }
    }
    return uri + "?" + query;
}

// Why a save failed, as the player is told it. A full disk shows as several of SQLite's
// codes (it cannot make the index beside a journal, say), so the folder's free space decides.
std::string playerReason(int code, const std::filesystem::path& file) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using the file";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "the file is read-only";
        default:
            break;
    }
    struct statvfs disk {};
    const std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if ((code & 0xff) == SQLITE_FULL ||
        (statvfs(folder.c_str(), &disk) == 0 && disk.f_blocks > 0 && disk.f_bavail == 0))
        return "the disk is full";
    return "the disk refuses it";
}

// Where a damaged file went, on two lines short enough for the screen.
std::string keptAs(const std::filesystem::path& aside) {
    return "The damaged copy is kept as " + aside.filename().string() + "\nin " +
           aside.parent_path().string();
}

// A key's name as a message may show it: printable, and short.
std::string shownKey(std::string_view key) {
    std::string out;
    for (unsigned char c : key.substr(0, 40)) out += c >= 0x20 && c < 0x7f ? char(c) : '?';
    return key.size() > 40 ? out + "..." : out;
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

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

std::filesystem::path SqliteStore::defaultPath() {
    return paths::dataDirectory() / "progress.db";
}

SqliteStore::SqliteStore(std::filesystem::path path, Making making, KnownKey knownKey,
                         Journal journal)
    : path_(std::move(path)),
      knownKey_(std::move(knownKey)),
      journal_(journal),
      saveWaitMs_(kSaveWaitMs) {
    std::error_code ec;
    if (making == Making::Later && !std::filesystem::exists(path_, ec) && !ec) {
        // A new file holds nothing to read: what is set meanwhile waits for it.
        openingLeft_ = canSave_ = true;
        return;
    }
    connect();
}

bool SqliteStore::openNow() {
    if (!openingLeft_) return false;
    openingLeft_ = false;
    canSave_ = false;
    std::map<std::string, std::int32_t, std::less<>> meanwhile = std::move(values_);
    connect();
    for (auto& [key, value] : meanwhile) values_.insert_or_assign(key, value);
    if (canSave_) {
        write();
    } else {
        dropped_ += pending_.size();
        pending_.clear();
    }
    return true;
}

void SqliteStore::connect() {
    std::string why;
    if (!paths::makeDirectories(path_.parent_path(), &why)) {
        say("cannot keep progress: " + why + "; this run's progress is kept in memory only");
        tell(
            "Progress cannot be saved (its folder cannot be made)\n"
            "This run's progress will not be kept");
        return;
    }
    // The journal files that were there before the game touched the file belong to it.
    std::vector<std::string> companions;
    for (const char* suffix : kCompanions)
        if (std::filesystem::exists(path_.string() + suffix)) companions.push_back(suffix);

    Open result = open(&why);
    if (result == Open::Ok) {
        canSave_ = writable_ = true;
        return;
    }
    if (result == Open::Unwritable) {
        // open() has said why, and whether a later try may still save.
        return;
    }
    if (result == Open::Failed) {
        say("cannot open the progress file " + path_.string() + " (" + why +
            "); this run's progress is kept in memory only");
        tell("Saved progress cannot be read now (" + playerReason(failCode_, path_) +
             ")\nIt is kept, but this run's progress will not be saved");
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
        tell(
            "Saved progress is damaged and is left as it is\n"
            "This run's progress will not be saved");
        return;
    }
    movedTo_ = aside;
    std::string reopenWhy;
    Open reopened = open(&reopenWhy);
    if (reopened != Open::Ok) {
        close();
        say("the progress file " + path_.string() + " could not be read (" + why +
            "); it was moved to " + aside.string() + ", but a new one cannot be made (" +
            reopenWhy + "); this run's progress is kept in memory only");
        tell("Saved progress was damaged: a fresh start\n" + keptAs(aside) +
             "\nThis run's progress will not be saved");
        return;
    }
    canSave_ = writable_ = true;
    say("the progress file " + path_.string() + " could not be read (" + why +
        "); it was moved to " + aside.string() + " and the game starts with fresh progress");
    tell("Saved progress was damaged: a fresh start\n" + keptAs(aside));
}

SqliteStore::~SqliteStore() {
    if (!pending_.empty()) openNow();
    if (canSave_ && !pending_.empty()) {
        // Leaving is the one moment at which waiting for another writer is right, whether the
        // file is open now or must be opened again.
        saveWaitMs_ = kExitWaitMs;
        if (db_) sqlite3_busy_timeout(db_, kExitWaitMs);
        if (!write())
            backend::report(std::to_string(pending_.size()) +
                            " change(s) to the progress could not be saved to " + path_.string());
    }
    close();
}

void SqliteStore::close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
    writable_ = false;
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

void SqliteStore::say(std::string line) {
    notice_ = line;
    backend::report(line);
}

void SqliteStore::tell(std::string text, bool openElsewhere) {
    told_.serial++;
    told_.text = std::move(text);
    told_.openElsewhere = openElsewhere;
}

SqliteStore::Open SqliteStore::open(std::string* why) {
    close();
    values_.clear();
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
        return Open::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenWaitMs);

    Open read = readValues(why);
    bool asItStands = false;
    auto journalHolds = [&](const char* suffix) {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(path_.string() + suffix, ec);
        return !ec && bytes > 0;
    };
    if (read == Open::Failed && std::filesystem::exists(path_) && !journalHolds("-wal") &&
        !journalHolds("-journal")) {
        // A read-only folder or a full disk keeps SQLite from making the WAL index it
        // reads through; with nothing in a journal beside it the file can be read as it
        // stands. Beside a journal it cannot: the journal may be another writer's, half
        // way through, and the file without it is neither the old values nor the new.
        const std::string uri = fileUri(path_, "immutable=1");
        const int failed = failCode_;
        close();
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            std::string readWhy;
            read = readValues(&readWhy);
            if (read != Open::Ok) *why = readWhy;
            asItStands = read == Open::Ok;
        }
        if (!asItStands) failCode_ = failed;
    }
    if (read != Open::Ok) {
        if (read == Open::Failed) close();
        return read;
    }

    int code = 0;
    std::string writeWhy = *why;
    bool elsewhere = false;
    // The game's own lock comes first: a second copy must not so much as make the table.
    const bool ready =
        asItStands ? false : claimFile(&writeWhy, &elsewhere) && prepareWriting(&writeWhy, &code);
    if (ready) return Open::Ok;
    close();
    if (elsewhere) {
        // Its values would be older than the other copy's by the time it wrote them.
        canSave_ = false;
        say("the progress file " + path_.string() +
            " is used by another copy of the game: the saved progress is used, but this "
            "run's changes are kept in memory only");
        tell("Zarvella is already open elsewhere\nPlay on there: this copy cannot save", true);
        return Open::Unwritable;
    }
    // Only a file system that refuses writes for good makes this run give up saving;
    // a full disk or a lock may pass.
    const std::filesystem::path folder =
        path_.parent_path().empty() ? std::filesystem::path(".") : path_.parent_path();
    const bool refused = asItStands
                             ? access(folder.c_str(), W_OK) != 0 || access(path_.c_str(), W_OK) != 0
                             : isLasting(code);
    if (asItStands && refused) writeWhy = "the file or its folder is read-only";
    canSave_ = !refused;
    say("the progress file " + path_.string() + " cannot be written (" + writeWhy +
        "): the saved progress is used, but " +
        (canSave_ ? "this run's changes wait in memory until it can be written"
                  : "this run's changes are kept in memory only"));
    const std::string reason = playerReason(refused ? SQLITE_READONLY : code, path_);
    if (canSave_) {
        // The first save that works says so.
        writeFailureReported_ = true;
        tell("Progress cannot be saved now (" + reason + ")\nThe game keeps trying");
    } else {
        tell("Progress cannot be saved (" + reason + ")\nThis run's progress will not be kept");
    }
    return Open::Unwritable;
}

SqliteStore::Open SqliteStore::readValues(std::string* why) {
    // A damaged file stays open for the caller to move aside.
    auto fail = [&](int code) {
        *why = sqlite3_errmsg(db_);
        failCode_ = code;
        return isDamage(code) ? Open::Damaged : Open::Failed;
    };
    // The first read of the file: a file that is not a database fails here.
    int rc = query(db_, "SELECT count(*) FROM sqlite_master", [](sqlite3_stmt*) {});
    if (rc != SQLITE_OK) return fail(rc);

    // A file cut short or overwritten in places still opens; its pages do not add up.
    std::string problem;
    rc = query(db_, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { problem = columnText(s, 0); });
    if (rc != SQLITE_OK) return fail(rc);
    if (problem != "ok") {
        // "*** in database main ***\nOn tree page 2 cell 1: ..." on one line.
        const std::string heading = "*** in database main ***\n";
        if (problem.rfind(heading, 0) == 0) problem.erase(0, heading.size());
        std::replace(problem.begin(), problem.end(), '\n', ' ');
        *why = "it is damaged: " + problem;
        return Open::Damaged;
    }
    // SQLite writes whole pages; a file cut anywhere else lost the end of one, which the
    // quick check does not see when that page was free.
    int pageSize = 0;
    rc = query(db_, "PRAGMA page_size",
               [&](sqlite3_stmt* s) { pageSize = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return fail(rc);
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(path_, sizeError);
    if (!sizeError && pageSize > 0 && bytes % std::uintmax_t(pageSize) != 0) {
        *why = "its length (" + std::to_string(bytes) + " bytes) is not a whole number of " +
               std::to_string(pageSize) + "-byte pages";
        return Open::Damaged;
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
    if (!hasTable) return Open::Ok;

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

    int ignored = 0;
    std::optional<std::string> unknown;
    rc = query(db_, "SELECT key, value FROM progress", [&](sqlite3_stmt* s) {
        std::string key = columnText(s, 0);
        if (knownKey_ && !knownKey_(key)) {
            if (!unknown) unknown = key;
            return;
        }
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER ||
            v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            ignored++;
            return;
        }
        values_.emplace(std::move(key), static_cast<std::int32_t>(v));
    });
    if (rc != SQLITE_OK) return fail(rc);
    if (unknown) {
        // The game never writes such a name: a changed byte made it.
        values_.clear();
        *why = "it holds a key the game does not save (\"" + shownKey(*unknown) + "\")";
        return Open::Damaged;
    }
    if (ignored > 0)
        say("the progress file " + path_.string() + " holds " + std::to_string(ignored) +
            " value(s) that are not 32-bit integers; they read as their defaults");
    return Open::Ok;
}

bool SqliteStore::prepareWriting(std::string* why, int* code) {
    auto fail = [&](int rc) {
        *code = rc;
        *why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        return false;
    };
    if (sqlite3_db_readonly(db_, "main") != 0) {
        *code = SQLITE_READONLY;
        *why = "the file or its folder is read-only";
        return false;
    }
    // A file kept with a WAL before is checkpointed by the switch to a rollback journal.
    const bool wal = journal_ == Journal::Wal;
    std::string mode;
    int rc = query(db_, wal ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE",
                   [&](sqlite3_stmt* s) { mode = columnText(s, 0); });
    if (rc != SQLITE_OK) return fail(rc);
    if (mode != (wal ? "wal" : "delete")) {
        *code = SQLITE_BUSY;
        *why = wal ? "its journal cannot be switched to WAL"
                   : "its journal cannot be switched to a rollback journal";
        return false;
    }
    if ((rc = exec(db_, "PRAGMA synchronous = FULL")) != SQLITE_OK) return fail(rc);
    // Several copies may make the table at once: each makes it only if it is missing,
    // inside a write transaction, so that none finds it half made.
    if ((rc = exec(db_, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc);
    if ((rc = exec(db_, kCreateTable)) != SQLITE_OK) return fail(rc);
    if ((rc = exec(db_, "COMMIT")) != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, saveWaitMs_);
    return true;
}

bool SqliteStore::claimFile(std::string* why, bool* elsewhere) {
    // SQLite's own locks are POSIX record locks; an flock() on the file is a separate
    // lock that only copies of the game take, and the kernel drops it when one dies.
    lockFd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd_ < 0) {
        *why = std::strerror(errno);
        return false;
    }
    if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
    *elsewhere = errno == EWOULDBLOCK;
    *why = *elsewhere ? "another copy of the game is using it" : std::strerror(errno);
    return false;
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
    if (!canSave_) {
        dropped_++;
        return;
    }
    pending_.emplace_back(std::string(key), value);
    if (groupDepth_ == 0) write();
}

void SqliteStore::beginGroup() {
    groupDepth_++;
}

void SqliteStore::endGroup() {
    if (groupDepth_ > 0 && --groupDepth_ == 0) write();
}

void SqliteStore::retry() {
    if (!canSave_ || pending_.empty() || groupDepth_ > 0) return;
    if (std::chrono::steady_clock::now() - lastAttempt_ < kRetryEvery) return;
    write();
}

bool SqliteStore::write() {
    if (pending_.empty()) return true;
    if (openingLeft_) return false;
    lastAttempt_ = std::chrono::steady_clock::now();
    std::string why;
    int code = 0;
    bool ok = writable_;
    bool elsewhere = false;
    if (!ok) {
        // The file could not be written before (a lock, a full disk): connect again.
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, saveWaitMs_);
            ok = claimFile(&why, &elsewhere) && prepareWriting(&why, &code);
        } else {
            code = rc;
            why = sqlite3_errstr(rc);
        }
        if (!ok) close();
        writable_ = ok;
    }
    if (ok) {
        int rc = exec(db_, "BEGIN IMMEDIATE");
        for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
            sqlite3_bind_text(upsert_, 1, it->first.data(), static_cast<int>(it->first.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 2, it->second);
            rc = sqlite3_step(upsert_);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            sqlite3_reset(upsert_);
            sqlite3_clear_bindings(upsert_);
        }
        if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
        if (rc != SQLITE_OK) {
            code = rc;
            why = sqlite3_errmsg(db_);
            if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
            ok = false;
        }
    }
    if (ok) {
        pending_.clear();
        if (writeFailureReported_) {
            backend::report("progress is saved to " + path_.string() + " again");
            tell("Progress is saved again");
        }
        writeFailureReported_ = false;
        return true;
    }
    if (isLasting(code) || elsewhere) {
        // A copy that opened the file meanwhile has read it without these changes: they are
        // older than what it will save.
        canSave_ = false;
        dropped_ += pending_.size();
        pending_.clear();
        backend::report("cannot save progress to " + path_.string() + " (" + why +
                        "); this run's changes are kept in memory only");
        tell(elsewhere ? "Progress cannot be saved: Zarvella is open elsewhere\n"
                         "This copy's progress will not be kept"
                       : "Progress cannot be saved (" + playerReason(code, path_) +
                             ")\nThis run's progress will not be kept");
        return false;
    }
    if (!writeFailureReported_) {
        writeFailureReported_ = true;
        backend::report("cannot save progress to " + path_.string() + " (" + why +
                        "); the game goes on and tries again");
        tell("Progress cannot be saved now (" + playerReason(code, path_) +
             ")\nThe game keeps trying");
    }
    return false;
}

}  // namespace zv
