#pragma once
// The local-notification package of the desktop: the game's one pending reminder is
// kept in reminder.json in the data directory, and, where the user's desktop has a
// timer service and a notification command, handed to a user timer on the wall clock
// that shows it when it is due (systemd-run --user --on-calendar … notify-send), so
// that it survives a suspend. Elsewhere it is recorded only. Only timers named
// zarvella-reminder-… are ever stopped.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace zv::notify {

class DesktopReminders {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Keeps the reminder in the data directory and schedules it with the desktop's timer service.
    DesktopReminders();
    // Keeps the reminder in `directory`; with `useDesktopTimer` false nothing is
    // scheduled outside the game (tests, headless runs). `clock` gives the time that
    // due times count from.
    DesktopReminders(std::filesystem::path directory, bool useDesktopTimer,
                     Clock clock = std::chrono::system_clock::now);

    // Removes the pending reminder and stops the timer that would show it.
    void cancelAll();
    // Replaces the pending reminder with this one, due `delaySeconds` from now.
    // Returns the reminder's number (the game ignores it).
    int schedule(double delaySeconds, std::string_view title, std::string_view message,
                 Color iconColor, int icon);

    std::filesystem::path file() const { return directory_ / "reminder.json"; }
    // The desktop icon name shown for the package's small icon (0 bell … 5 star).
    static const char* iconName(int icon);
    // The game's own icon as installed (hicolor, the largest size found) in the data
    // directories or beside the binary's prefix; empty when the game is not installed.
    static std::string gameIcon();

  private:
    // Why the desktop cannot show reminders, or empty when it can.
    std::string desktopMissing() const;
    void stopUnit(const std::string& unit);
    std::string recordedUnit() const;
    void reportOnce(const std::string& line);

    std::filesystem::path directory_;
    bool useDesktopTimer_;
    Clock clock_;
    std::string unit_;  // the timer of the reminder scheduled in this run
    int sent_ = 0;
    bool reported_ = false;
};

}  // namespace zv::notify
