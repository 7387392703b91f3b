/*
 * Keeps one reminder at a time, as a JSON record on disk and, where the desktop allows it, as a
 * systemd user timer that runs notify-send. schedule() first cancels the earlier reminder, then
 * starts the timer, then writes the record with the timer's unit name. That name lets cancelAll()
 * stop a timer set by an earlier run of the game. Without a working timer the record is still
 * written, and the reason is reported.
 */
#include "backends/common/reminders.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "backends/common/paths.h"
#include "backends/common/report.h"
#include "engine/trace.h"

// POSIX leaves this declaration to the program; run() hands the environment on to its children.
extern char** environ;

namespace zv::notify {

namespace {

// Checking beforehand lets the report name the missing program. An unset PATH falls back to the
// usual two directories, and empty entries are skipped.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Runs a program with an argument list (no shell) and its output discarded; returns
// its exit status, or -1 when it could not run.
int run(const std::vector<std::string>& args) {
    // The pointers lead into the strings of `args`, which must stay unchanged until the spawn; the
    // null pointer ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions happen in the child, so the game's own streams are untouched.
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    pid_t pid = 0;
    // Looks the program up on PATH and returns an error number instead of setting errno.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again. Waiting also reaps the child,
    // so none is left as a zombie.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Local time without an offset, e.g. "2026-01-02T11:00:10", for the record.
std::string localIso(std::chrono::system_clock::time_point at) {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

constexpr std::string_view kUnitPrefix = "zarvella-reminder-";

// The units we make are named kUnitPrefix and numbers with dashes; a file that names any
// other unit was not written by us, and that unit is left alone.
bool ourUnitName(const std::string& name) {
    // `<=` also refuses the bare prefix. "zarvella-reminder-1700000000-4242-1" passes,
    // "zarvella-reminder-x" does not.
    if (name.size() <= kUnitPrefix.size() || name.rfind(kUnitPrefix, 0) != 0) return false;
    for (char c : std::string_view(name).substr(kUnitPrefix.size()))
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-')) return false;
    return true;
}

// A calendar time for systemd: "2026-01-02 11:00:10", local.
std::string calendarTime(std::chrono::system_clock::time_point at) {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

}  // namespace

DesktopReminders::DesktopReminders() : DesktopReminders(paths::dataDirectory(), true) {}

// With `useDesktopTimer` false no program is run: schedule() only writes the record and
// cancelAll() only removes it. `clock` gives the time from which due times and unit names are
// worked out.
DesktopReminders::DesktopReminders(std::filesystem::path directory, bool useDesktopTimer,
                                   Clock clock)
    : directory_(std::move(directory)),
      useDesktopTimer_(useDesktopTimer),
      clock_(std::move(clock)) {}

const char* DesktopReminders::iconName(int icon) {
    static const char* names[] = {"preferences-desktop-notification-bell",
                                  "appointment-soon",
                                  "x-office-calendar",
                                  "emblem-favorite",
                                  "mail-message-new",
                                  "starred"};
    // The 6 is the length of the table and has to change with it; an index outside it gets the
    // first name.
    return icon >= 0 && icon < 6 ? names[icon] : names[0];
}

// Returns the path of the installed icon, or an empty string. The user's data directory is
// searched first, then the system's, then the one next to the running program.
std::string DesktopReminders::gameIcon() {
    std::vector<std::filesystem::path> roots;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && home[0])
        roots.emplace_back(home);
    else if (const char* h = std::getenv("HOME"); h && h[0])
        roots.push_back(std::filesystem::path(h) / ".local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream list(dirs && dirs[0] ? dirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');)
        if (!dir.empty()) roots.emplace_back(dir);
    std::error_code ec;
    // A program at /opt/game/bin/zarvella adds /opt/game/share.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) roots.push_back(exe.parent_path().parent_path() / "share");
    // The root counts before the size: a 48x48 icon in an earlier root wins over a 256x256 one in
    // a later root.
    for (const auto& root : roots)
        for (const char* size : {"256x256", "128x128", "64x64", "48x48"}) {
            const std::filesystem::path icon = root / "icons/hicolor" / size / "apps/zarvella.png";
            if (std::filesystem::is_regular_file(icon, ec)) return icon.string();
        }
    return {};
}

// Gives the first thing found missing, or an empty string when the timer can be tried. systemctl
// is needed for cancelling, the other two for setting a reminder.
std::string DesktopReminders::desktopMissing() const {
    for (const char* program : {"systemd-run", "systemctl", "notify-send"})
        if (!onPath(program)) return std::string(program) + " is not installed";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !runtime[0] || !std::filesystem::exists(std::filesystem::path(runtime) / "bus"))
        return "no user message bus is running";
    return {};
}

// Searches the text without parsing it, so the record must have no space between key and value. A
// missing file reads as empty text and gives no unit.
std::string DesktopReminders::recordedUnit() const {
    std::ifstream in(file());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "\"unit\":\"";
    std::size_t at = text.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    std::size_t end = text.find('"', at);
    std::string unit = end == std::string::npos ? "" : text.substr(at, end - at);
    return ourUnitName(unit) ? unit : "";
}

// Stops the service along with the timer, in case the notification is being sent at that moment.
void DesktopReminders::stopUnit(const std::string& unit) {
    // A timer that has already fired or been collected is simply not there any more.
    run({"systemctl", "--user", "--quiet", "stop", unit + ".timer", unit + ".service"});
}

void DesktopReminders::cancelAll() {
    if (useDesktopTimer_) {
        // Has to be read before the file is removed below. It may name a unit of an earlier run,
        // while `unit_` is this object's own; when they are the same, it is stopped once.
        std::string earlier = recordedUnit();
        if (!earlier.empty()) stopUnit(earlier);
        if (!unit_.empty() && unit_ != earlier) stopUnit(unit_);
    }
    unit_.clear();
    std::error_code ec;
    std::filesystem::remove(file(), ec);
}

int DesktopReminders::schedule(double delaySeconds, std::string_view title,
                               std::string_view message, Color iconColor, int icon) {
    cancelAll();
    // Rounds to whole seconds, at least 1: 90.5 becomes 91, while 0.2, a negative delay, NaN and
    // infinity all become 1.
    const long seconds =
        std::isfinite(delaySeconds) && delaySeconds > 1 ? std::lround(delaySeconds) : 1;
    // Read once, so the timer, the unit name and the recorded due time agree.
    const auto now = clock_();
    ++sent_;
    const std::string appIcon = gameIcon();

    if (useDesktopTimer_) {
        std::string missing = desktopMissing();
        if (missing.empty()) {
            // The count keeps names apart when one process schedules twice within a second. Digits
            // and dashes alone follow the prefix, as ourUnitName() demands.
            std::string unit = std::string(kUnitPrefix) +
                               std::to_string(std::chrono::system_clock::to_time_t(now)) + "-" +
                               std::to_string(getpid()) + "-" + std::to_string(sent_);
            // A wall-clock time, not a span of uptime: the reminder comes when it is due even
            // if the computer slept in between.
            // The game's own icon where it is installed; the small icon's stock one else.
            const std::string shown = appIcon.empty() ? iconName(icon) : appIcon;
            // systemd-run returns once the timer is set, so this does not wait for the reminder.
            // AccuracySec narrows systemd's default window of a minute, and "--" keeps a title
            // that starts with a dash from being read as an option.
            int status =
                run({"systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit,
                     "--on-calendar=" + calendarTime(now + std::chrono::seconds(seconds)),
                     "--timer-property=AccuracySec=1s", "notify-send", "--app-name=Zarvella",
                     "--icon=" + shown, "--", std::string(title), std::string(message)});
            if (status == 0)
                unit_ = unit;
            else
                reportOnce(
                    "the reminder could not be handed to the desktop's timer service "
                    "(systemd-run failed); it is recorded in " +
                    file().string() + " only");
        } else {
            reportOnce("reminders are recorded in " + file().string() + " only: " + missing);
        }
    }

    engine::JsonObject colour;
    colour.add("r", iconColor.r, 3).add("g", iconColor.g, 3).add("b", iconColor.b, 3);
    colour.add("a", iconColor.a, 3);
    engine::JsonObject record;
    record.add("due", localIso(now + std::chrono::seconds(seconds)))
        .add("delay_s", static_cast<std::int64_t>(seconds))
        .add("title", title)
        .add("message", message)
        .add("icon", icon)
        .add("icon_name", iconName(icon))
        .add("icon_color", colour);
    if (!appIcon.empty()) record.add("app_icon", appIcon);
    // cancelAll() cleared `unit_`, so it is set here only if this call's timer was started.
    if (!unit_.empty()) record.add("unit", unit_);

    std::string why;
    if (paths::makeDirectories(directory_, &why)) {
        // Written beside the target and renamed over it, so a half-written record never stands
        // under the real name.
        std::filesystem::path temp = file().string() + ".tmp";
        std::ofstream out(temp, std::ios::trunc);
        out << record.str() << '\n';
        // Closing writes out what is still buffered, so the check of `out` covers the whole
        // record.
        out.close();
        std::error_code ec;
        if (out) std::filesystem::rename(temp, file(), ec);
        if (!out || ec) why = "cannot write " + file().string();
    }
    if (!why.empty()) reportOnce("the reminder cannot be kept on disk: " + why);
    return sent_;
}

// One flag serves all messages: only the first trouble of this object is reported.
void DesktopReminders::reportOnce(const std::string& line) {
    if (reported_) return;
    reported_ = true;
    backend::report(line);
}

}  // namespace zv::notify
