/*
 * Starts an X server for the test process and plays a scripted game in a real SDL window on it. A
 * test queues steps, then run() sets the environment, opens the trace, store and font, and hands
 * the window loop a callback that works through the steps in order, finishing at most one per
 * call. The push functions put events on SDL's queue for a step's action, and traced() reads back
 * the file the run wrote. startXServer must have succeeded before run(), because SDL finds the
 * display through DISPLAY.
 */
#include "tests/support/window_game.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/options.h"
#include "app/started_game.h"
#include "app/startup.h"
#include "app/window.h"
#include "backends/common/settings_source.h"
#include "backends/common/sqlite_store.h"
#include "backends/sdl/window_loop.h"
#include "platform/scene.h"
#include "scenes/scenes.h"
#include "tests/support/run_game.h"

extern char** environ;

namespace zv::test {

namespace {

pid_t gServer = 0;

// Zeroing the pid makes a second call do nothing, and waitpid reaps the child so that no zombie is
// left.
void stopServer() {
    if (gServer > 0) {
        kill(gServer, SIGTERM);
        waitpid(gServer, nullptr, 0);
        gServer = 0;
    }
}

}  // namespace

#ifndef ZV_KEEP_LOADED
// A list of library names parted by whitespace, which the build can define.
#define ZV_KEEP_LOADED ""
#endif

bool startXServer(std::string* why) {
    if (gServer > 0) return true;
    std::istringstream libraries(ZV_KEEP_LOADED);
    for (std::string library; libraries >> library;)
        if (library.find("libasan") == std::string::npos)
            dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    int fds[2];
    if (pipe(fds) != 0) {
        *why = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // Xvfb writes the number of the display it chose to the descriptor it is given.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb",        "-displayfd", fd,    "-screen", "0",
                                     "1280x720x24", "-nolisten",  "tcp", "-noreset"};
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child drops the read end but keeps the write end under its own number, the one
    // `-displayfd` was given.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&gServer, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a server that dies early ends the read loop below; otherwise
    // the read would wait forever.
    close(fds[1]);
    // posix_spawnp returns the error number instead of setting errno, and leaves the pid
    // unspecified on failure, hence the reset to 0.
    if (rc != 0) {
        close(fds[0]);
        gServer = 0;
        *why = std::string("cannot start Xvfb: ") + std::strerror(rc);
        return false;
    }
    std::string display;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
    close(fds[0]);
    if (display.empty()) {
        stopServer();
        *why = "Xvfb named no display";
        return false;
    }
    // Reached once: after this success the check at the top returns early.
    std::atexit(stopServer);
    // For display 99 this sets ":99". The two variables cleared next could steer SDL to another
    // video driver.
    setenv("DISPLAY", (":" + display).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    return true;
}

// No run of the tests hands a reminder to the desktop's timer.
WindowGame::WindowGame() : settings_{{"reminders", "off"}}, dir_(makeTempDir()) {}

WindowGame& WindowGame::step(std::string what, Check ready, Act act, double timeoutSeconds) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act), timeoutSeconds});
    return *this;
}

WindowGame& WindowGame::after(double seconds, Act act) {
    // std::function copies its callable, so the start time is shared by pointer; -1 means the wait
    // has not begun.
    auto since = std::make_shared<double>(-1);
    return step(
        "wait " + std::to_string(seconds) + " s",
        [since, seconds](engine::Engine& e) {
            // The wait starts at the first check, not when the step is queued, and unscaled time
            // keeps running while the game is paused.
            if (*since < 0) *since = e.unscaledTime();
            return e.unscaledTime() - *since >= seconds;
        },
        std::move(act), seconds + 5);
}

std::string WindowGame::run() {
    // The game's files go to the run's own folders, and it plays to no sound card.
    setenv("XDG_DATA_HOME", (*dir_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (*dir_ / "config").c_str(), 1);
    setenv("ALSOFT_DRIVERS", wav_.empty() ? "null" : "wave", 1);
    if (!wav_.empty()) {
        const auto conf = *dir_ / "alsoft.conf";
        std::ofstream(conf) << "[general]\nfrequency = 44100\nchannels = stereo\n"
                               "sample-type = int16\ndither = false\n[wave]\nfile = "
                            << wav_.string() << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    app::RunOptions options;
    options.trace = (*dir_ / "trace.jsonl").string();
    options.store = (*dir_ / "progress.db").string();
    options.settings = settings_;
    app::Startup startup(options, *dir_ / "config/settings.ini");
    std::string why;
    if (!startup.openTrace(&why)) return why;
    startup.openStore();
    std::shared_ptr<const engine::Font> font = startup.loadFont(&why);
    if (!font) return why;
    std::string failure;
    // The callback captures these by reference; they carry its progress from call to call and are
    // read again after the window loop returns.
    std::size_t next = 0;
    double stepStarted = -1;
    auto drive = [&](engine::Engine& e) {
        if (next == steps_.size() || !failure.empty()) {
            e.requestQuit();
            return;
        }
        // A step's timeout counts from the first call that looks at it, so time spent on earlier
        // steps is not charged to it.
        if (stepStarted < 0) stepStarted = e.unscaledTime();
        Step& s = steps_[next];
        // Readiness is tested before the timeout, so a slow frame that passes both limits still
        // counts as success.
        if (s.ready(e)) {
            if (s.act) s.act(e);
            ++next;
            stepStarted = -1;
        } else if (e.unscaledTime() - stepStarted > s.timeout) {
            failure = "timed out: " + s.what;
            e.requestQuit();
        }
    };
    desktop::WindowOptions window;
    window.seconds = 120;  // a bound for a run whose steps never finish
    app::StartedGame game(startup, {.player = drive});
    const int code = desktop::runWindow(window, font, game);
    // A step's own failure is reported first, then a bad exit code, then steps left over when the
    // loop ended early.
    if (failure.empty() && code != 0) failure = "the game exited with " + std::to_string(code);
    if (failure.empty() && next < steps_.size()) failure = "stopped before: " + steps_[next].what;
    return failure;
}

WindowGame& WindowGame::soundTo(std::filesystem::path wav) {
    wav_ = std::move(wav);
    return *this;
}

WindowGame& WindowGame::setting(std::string key, std::string value) {
    settings_.emplace_back(std::move(key), std::move(value));
    return *this;
}

std::vector<Json> WindowGame::traced(std::string_view ev) const {
    std::vector<Json> out;
    std::ifstream in(*dir_ / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a line that is not valid JSON, such as one cut short, gives a
        // discarded value that is_object() refuses.
        Json e = Json::parse(line, nullptr, false);
        if (e.is_object() && e.value("ev", "") == ev) out.push_back(std::move(e));
    }
    return out;
}

void pushKey(SDL_Keycode key, bool down, Uint16 mod) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    // The scancode is looked up from the current keyboard layout, so handlers that read either
    // field agree on the key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void tapKey(SDL_Keycode key, Uint16 mod) {
    pushKey(key, true, mod);
    pushKey(key, false, mod);
}

void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

bool showing(std::string_view name) {
    // False both when no object has the name and when the one found is inactive.
    Obj o = findObject(name);
    return o && o->activeInHierarchy();
}

}  // namespace zv::test
