/*
 * Starts the game binary as a child process, collects its two output streams and parses standard
 * output into trace objects. Each run works in a temporary directory that the result keeps alive,
 * and its arguments and environment are assembled there before the spawn. The parent then drains
 * both pipes until they close or the deadline passes, reaps the child and only afterwards reads
 * the trace. Problems on the way are recorded as test failures, and the result gathered so far is
 * still returned.
 */
#include "run_game.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "tests/support/files.h"

extern char** environ;

namespace zv::test {

namespace {

// True for both spellings, "--store x" and "--store=x", but not for a longer option that merely
// begins with the same letters.
bool namesOption(const std::vector<std::string>& args, const std::string& option) {
    for (auto& a : args)
        if (a == option || a.rfind(option + "=", 0) == 0) return true;
    return false;
}

}  // namespace

// to_string prints six decimals, so at(1.5, "hit") gives "1.500000 hit" and a newline.
std::string at(double t, const std::string& command) {
    return std::to_string(t) + " " + command + "\n";
}

std::string dieAt(double death) {
    std::string s = at(1.5, "press PlayBtnFunc");
    for (int i = 0; i < 4; ++i) s += at(death + 0.1 * i, "hit");
    return s;
}

std::shared_ptr<const std::filesystem::path> makeTempDir() {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp overwrites the six X's in place, so it needs this writable buffer, and afterwards
    // the string holds the real directory name.
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/zv-test-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary directory: " << std::strerror(errno);
        return nullptr;
    }
    return std::shared_ptr<const std::filesystem::path>(new std::filesystem::path(pattern),
                                                        [](const std::filesystem::path* p) {
                                                            // The error_code overload keeps a failed removal
                                                            // from throwing out of the deleter.
                                                            std::error_code ec;
                                                            std::filesystem::remove_all(*p, ec);
                                                            delete p;
                                                        });
}

RunResult runGame(std::vector<std::string> args, std::string script) {
    RunRequest request;
    request.args = std::move(args);
    request.script = std::move(script);
    return runGame(request);
}

RunResult runGame(const RunRequest& request) {
    RunResult result;
    auto dir = makeTempDir();
    // The exit code is still -1 here, so ok() is false for a run that never started.
    if (!dir) return result;
    result.dir = *dir;
    result.keep = dir;

    std::vector<std::string> args = {ZV_BINARY, "--headless", "--trace", "-"};
    if (!namesOption(request.args, "--store")) {
        result.store = result.dir / "progress.db";
        args.insert(args.end(), {"--store", result.store.string()});
    }
    // Finds the store that the caller named, in either spelling; with several, the last one is
    // reported. The 8 is the length of "--store=".
    for (std::size_t i = 0; i < request.args.size(); ++i)
        if (request.args[i] == "--store" && i + 1 < request.args.size())
            result.store = request.args[i + 1];
        else if (request.args[i].rfind("--store=", 0) == 0)
            result.store = request.args[i].substr(8);
    if (!request.script.empty()) {
        writeFile(result.dir / "script.txt", request.script);
        args.insert(args.end(), {"--script", (result.dir / "script.txt").string()});
    }
    args.insert(args.end(), request.args.begin(), request.args.end());
    // Standard input comes from a file, so the child meets its end by itself and the parent has no
    // third pipe to feed.
    writeFile(result.dir / "stdin.txt", request.stdinText);

    // The run sees its own XDG folders, so that no file of the user's is read or written.
    std::map<std::string, std::string> env;
    // A map keeps one value per name. The inherited variables go in first, then the XDG folders,
    // then the request's own, so a later source overrides an earlier one.
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::size_t eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    env["XDG_DATA_HOME"] = (result.dir / "data").string();
    env["XDG_CONFIG_HOME"] = (result.dir / "config").string();
    for (auto& [k, v] : request.env) env[k] = v;
    std::vector<std::string> envStrings;
    for (auto& [k, v] : env) envStrings.push_back(k + "=" + v);
    // These arrays point into the strings of envStrings and args, so neither vector may change
    // until the spawn is done. Both lists must end in a null pointer.
    std::vector<char*> envp, argv;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);

    int outPipe[2], errPipe[2];
    // Close-on-exec keeps the child from inheriting the pipe ends themselves; the copies that dup2
    // puts on 1 and 2 stay open across the exec.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string stdinPath = (result.dir / "stdin.txt").string();
    posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the reads below would never see the end of the
    // stream and each run would last until its deadline.
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        ADD_FAILURE() << "cannot start " << ZV_BINARY << ": " << std::strerror(rc);
        return result;
    }

    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(long(request.timeoutSeconds * 1000));
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    bool timedOut = false;
    char buf[65536];
    // Both pipes are drained in one loop, because a child blocked on a full error pipe would never
    // finish its output. The loop ends when both streams have closed, not when the process exits.
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        // Waits a second at most, then looks at the deadline again.
        int ready = poll(fds, 2, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up counts as readable: what is left in the pipe is read first, and then read
            // returns 0.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                // poll passes over negative descriptors, so a closed stream can stay in the array.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    // Reaps the child on each path, after a kill as well, and tries again when a signal interrupts
    // the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A run killed at its deadline gets 128 + 9 = 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (timedOut) ADD_FAILURE() << "the run did not end within " << request.timeoutSeconds << " s";

    std::size_t pos = 0;
    while (pos < result.out.size()) {
        std::size_t end = result.out.find('\n', pos);
        // A last line without a newline, as a killed run may leave, is still taken.
        if (end == std::string::npos) end = result.out.size();
        std::string_view line(result.out.data() + pos, end - pos);
        pos = end + 1;
        if (line.empty()) continue;
        // With exceptions turned off, bad input comes back as a discarded value, so one broken
        // line does not stop the rest from being read.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            ADD_FAILURE() << "a trace line is not a JSON object: " << line;
        else
            result.trace.push_back(std::move(j));
    }
    return result;
}

}  // namespace zv::test
