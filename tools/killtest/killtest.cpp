// The kill test: runs headless runs that save a few hundred values (skins bought
// one after another, then every level unlocked at once), kills each with SIGKILL at
// a random moment, and checks what the progress file holds afterwards:
// - corrupt: the file fails SQLite's integrity check or has no readable table;
// - lost:    the file matches no state the game could have saved after the last
//            write that the trace proves was on disk;
// - half:    the file matches only a state in the middle of a group of writes that
//            one button made (coins spent, skin still locked).
//
//   zarvella-killtest --game build/release/zarvella --runs 1000 [--jobs 6] [--seed 1]
//                     [--dir DIR] [--keep]
//
// Prints one line per bad run with its seed and the files kept for it, then the totals.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using State = std::map<std::string, long long>;

constexpr const char* kStartingCoins = "1000000";

std::string runScript() {
    std::ostringstream s;
    s << "1.5 press skinBtn\n";
    for (int skin = 1; skin <= 14; ++skin)
        s << 1.55 + 0.05 * skin << " press playerSkinBtnParents[" << skin << "]\n";
    s << "2.3 key Escape\n2.4 press LevelsShowBtnFunc\n2.5 press unlockAllLevelsBtn\n";
    return s.str();
}

struct Options {
    std::string game;
    int runs = 20;
    int jobs = 4;
    unsigned seed = 1;
    fs::path dir = fs::temp_directory_path() / "zarvella-killtest";
    bool keep = false;
};

// One line of the trace, read only as far as the checks need.
std::optional<std::string> field(const std::string& line, const std::string& name) {
    std::string key = "\"" + name + "\":";
    std::size_t at = line.find(key);
    if (at == std::string::npos) return std::nullopt;
    at += key.size();
    if (at < line.size() && line[at] == '"') {
        std::size_t end = line.find('"', at + 1);
        if (end == std::string::npos) return std::nullopt;
        return line.substr(at + 1, end - at - 1);
    }
    std::size_t end = line.find_first_of(",}", at);
    if (end == std::string::npos) return std::nullopt;
    return line.substr(at, end - at);
}

struct Trace {
    std::vector<std::pair<std::string, long long>> writes;
    // inGroup[k]: after the first k writes a group of writes was still open.
    std::vector<bool> inGroup{false};
    std::size_t proven = 0;
    bool ended = false;
};

Trace readTrace(const fs::path& path) {
    Trace t;
    std::ifstream in(path);
    std::string line;
    bool open = false;
    while (std::getline(in, line)) {
        if (line.empty() || line.back() != '}') break;  // cut by the kill
        auto ev = field(line, "ev");
        if (!ev) continue;
        if (*ev == "store") {
            t.writes.emplace_back(*field(line, "key"), std::stoll(*field(line, "value")));
            t.inGroup.push_back(open);
        } else if (*ev == "store_group") {
            // The state just before a group begins, and the one its end makes, are whole.
            open = field(line, "op") == "begin";
            if (!open) t.inGroup.back() = false;
        } else if (*ev == "saved") {
            t.proven = std::max<std::size_t>(t.proven, std::stoull(*field(line, "writes")));
        } else if (*ev == "end") {
            t.ended = true;
        }
    }
    return t;
}

enum class Verdict { Ok, Corrupt, Lost, Half };

struct Outcome {
    Verdict verdict = Verdict::Ok;
    std::string detail;
    bool killed = false;
    std::size_t proven = 0;
};

// Reads the file as the game would (its journal is replayed) and checks it whole.
std::optional<State> readStore(const fs::path& path, std::string* why) {
    State values;
    if (!fs::exists(path)) return values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return std::nullopt;
    }
    auto rows = [&](const char* sql, auto&& row) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    };
    std::string check;
    bool ok = rows("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        if (check.empty()) check = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    });
    if (!ok || check != "ok") {
        *why = "integrity check: " + (ok ? check : std::string(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return std::nullopt;
    }
    bool hasTable = false;
    rows("SELECT 1 FROM sqlite_master WHERE name = 'progress'",
         [&](sqlite3_stmt*) { hasTable = true; });
    if (hasTable && !rows("SELECT key, value FROM progress", [&](sqlite3_stmt* s) {
            values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                sqlite3_column_int64(s, 1);
        })) {
        *why = std::string("cannot read the table: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_close(db);
    return values;
}

Outcome check(const fs::path& dir) {
    Outcome out;
    std::string why;
    std::optional<State> disk = readStore(dir / "progress.db", &why);
    if (!disk) return {Verdict::Corrupt, why};
    Trace trace = readTrace(dir / "trace.jsonl");
    out.killed = !trace.ended;
    out.proven = trace.proven;

    // The states the file may hold: nothing yet (only while nothing is proven), the
    // starting coins, then each write in turn.
    // What a player would call half done, read from the values themselves: the coins
    // of a purchase spent without its skin, or some levels of "unlock all" without the rest.
    auto lookUp = [&](const std::string& key) {
        auto it = disk->find(key);
        return it == disk->end() ? std::optional<long long>() : it->second;
    };
    for (std::size_t k = 1; k < trace.writes.size(); ++k) {
        const auto& [key, value] = trace.writes[k];
        const auto& [before, paid] = trace.writes[k - 1];
        if (key.rfind("isSkinsUnlocked", 0) == 0 && value == 1 && before == "totalCoins" &&
            lookUp("totalCoins") == paid && lookUp(key) != 1)
            return {Verdict::Half, "the coins for " + key + " are spent, the skin is locked"};
    }
    int levels = 0;
    for (auto& [key, value] : *disk) levels += key.rfind("isLevelUnlocked", 0) == 0;
    if (levels > 0 && levels < 100)
        return {Verdict::Half, std::to_string(levels) + " of 100 levels unlocked"};

    State state;
    if (trace.proven == 0 && disk->empty()) return out;
    state["totalCoins"] = std::stoll(kStartingCoins);
    bool half = false;
    for (std::size_t k = 0;; ++k) {
        if (k >= trace.proven && state == *disk) {
            if (!trace.inGroup[k]) return out;
            half = true;
        }
        if (k == trace.writes.size()) break;
        state[trace.writes[k].first] = trace.writes[k].second;
    }
    out.verdict = half ? Verdict::Half : Verdict::Lost;
    out.detail = std::to_string(disk->size()) + " value(s) on disk, " +
                 std::to_string(trace.proven) + " of " + std::to_string(trace.writes.size()) +
                 " traced writes proven saved";
    return out;
}

pid_t start(const Options& o, const fs::path& dir) {
    std::ofstream(dir / "run.txt") << runScript();
    std::vector<std::string> args = {o.game,      "--headless",
                                     "--seconds", "3",
                                     "--net",     "up",
                                     "--store",   (dir / "progress.db").string(),
                                     "--trace",   (dir / "trace.jsonl").string(),
                                     "--script",  (dir / "run.txt").string(),
                                     "--set",     std::string("totalCoins=") + kStartingCoins};
    std::vector<std::string> env = {"XDG_DATA_HOME=" + dir.string(),
                                    "XDG_CONFIG_HOME=" + dir.string(),
                                    "ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e; ++e) {
        std::string_view v = *e;
        if (v.rfind("XDG_", 0) != 0 && v.rfind("ASAN_OPTIONS=", 0) != 0) env.emplace_back(v);
    }
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, o.game.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits until the trace of a running run shows its first write (or the run
// ends); false when it ended first.
bool waitForFirstWrite(pid_t pid, const fs::path& trace, int* status) {
    std::string seen;
    std::ifstream in;
    for (;;) {
        if (!in.is_open()) in.open(trace);
        if (in.is_open()) {
            in.clear();
            std::string more((std::istreambuf_iterator<char>(in)), {});
            seen += more;
            if (seen.find("\"ev\":\"store\"") != std::string::npos) return true;
        }
        if (waitpid(pid, status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// Runs the run once to its end: how long it writes, from its first write to its end.
bool calibrate(const Options& o, double& writing) {
    fs::path dir = o.dir / "calibration";
    fs::remove_all(dir);
    fs::create_directories(dir);
    pid_t pid = start(o, dir);
    if (pid < 0) return false;
    int status = 0;
    const bool wrote = waitForFirstWrite(pid, dir / "trace.jsonl", &status);
    auto first = Clock::now();
    if (wrote) waitpid(pid, &status, 0);
    writing = std::chrono::duration<double>(Clock::now() - first).count();
    Outcome whole = check(dir);
    Trace trace = readTrace(dir / "trace.jsonl");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || whole.verdict != Verdict::Ok ||
        trace.proven != trace.writes.size() || trace.writes.empty()) {
        std::fprintf(stderr, "killtest: the run does not run cleanly to its end (see %s)\n",
                     dir.c_str());
        return false;
    }
    std::printf("run: %zu writes in %.3f s from the first to the end\n", trace.writes.size(),
                writing);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "killtest: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--game")
            o.game = value();
        else if (a == "--runs")
            o.runs = std::atoi(value().c_str());
        else if (a == "--jobs")
            o.jobs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--seed")
            o.seed = static_cast<unsigned>(std::strtoul(value().c_str(), nullptr, 10));
        else if (a == "--dir")
            o.dir = value();
        else if (a == "--keep")
            o.keep = true;
        else {
            std::fprintf(stderr, "killtest: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (o.game.empty() || o.runs < 1) {
        std::fprintf(stderr,
                     "usage: zarvella-killtest --game PATH [--runs N] [--jobs J] "
                     "[--seed S] [--dir DIR] [--keep]\n");
        return 2;
    }
    o.game = fs::absolute(o.game).string();
    fs::create_directories(o.dir);
    double writing = 0;
    if (!calibrate(o, writing)) return 1;

    std::atomic<int> next{0};
    std::mutex m;
    int counts[4] = {}, killed = 0;
    std::size_t proven = 0;
    auto worker = [&] {
        for (int run; (run = next++) < o.runs;) {
            const unsigned seed = o.seed * 100003u + static_cast<unsigned>(run);
            std::mt19937 rng(seed);
            // Most kills land while the run writes, timed from its first write; one in
            // ten lands from its very start, while the file is being opened or made.
            const bool fromStart = rng() % 10 == 0;
            std::uniform_real_distribution<double> when(0, writing * (fromStart ? 2.5 : 1.1));
            fs::path dir = o.dir / ("run-" + std::to_string(run));
            fs::remove_all(dir);
            fs::create_directories(dir);
            pid_t pid = start(o, dir);
            if (pid < 0) {
                std::lock_guard lock(m);
                std::fprintf(stderr, "killtest: cannot start %s\n", o.game.c_str());
                counts[int(Verdict::Corrupt)]++;
                continue;
            }
            int status = 0;
            if (fromStart || waitForFirstWrite(pid, dir / "trace.jsonl", &status)) {
                std::this_thread::sleep_for(std::chrono::duration<double>(when(rng)));
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
            Outcome out = check(dir);
            std::lock_guard lock(m);
            counts[int(out.verdict)]++;
            killed += out.killed;
            proven += out.proven;
            if (out.verdict != Verdict::Ok) {
                static const char* names[] = {"ok", "corrupt", "lost", "half purchase"};
                std::printf("run %d (seed %u): %s: %s; kept in %s\n", run, seed,
                            names[int(out.verdict)], out.detail.c_str(), dir.c_str());
            } else if (!o.keep) {
                fs::remove_all(dir);
            }
        }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < o.jobs; ++j) workers.emplace_back(worker);
    for (auto& w : workers) w.join();

    std::printf("%d runs, %d killed before their end, %zu writes proven saved in all\n", o.runs,
                killed, proven);
    std::printf("corrupt: %d, lost: %d, half purchases: %d\n", counts[1], counts[2], counts[3]);
    const int bad = counts[1] + counts[2] + counts[3];
    std::printf("killtest: %d passed, %d failed\n", o.runs - bad, bad);
    return bad == 0 ? 0 : 1;
}
