#pragma once
// Device services of the desktop game: facts about the machine, links opened in the
// user's browser, sharing through the clipboard, controller rumble for vibration,
// the reachability probe and reminders.

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/common/notices.h"
#include "backends/common/reminders.h"
#include "engine/backend.h"

namespace zv::engine {
class Engine;
}

namespace zv::desktop {

// The browser page derives its own device from this one (backends/web/).
class DesktopDevice : public engine::DeviceServices {
  public:
    static constexpr double kNoticeSeconds = 3.0;
    static constexpr std::int64_t kStandardVibrationMs = 400;

    // The device reads and keeps the player's reminders answer in `settings` (none: nothing
    // is kept, every read gives the default).
    explicit DesktopDevice(engine::SettingsSource* settings = nullptr) : settings_(settings) {}
    ~DesktopDevice() override;
    DesktopDevice(const DesktopDevice&) = delete;
    DesktopDevice& operator=(const DesktopDevice&) = delete;

    void attach(engine::Engine& engine) { engine_ = &engine; }
    // The renderer whose name is the graphics version.
    void setRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    // Game controllers come and go; the open ones rumble.
    void controllerAdded(int deviceIndex);
    // True when it was one of the open ones.
    bool controllerRemoved(SDL_JoystickID instance);
    std::size_t controllerCount() const { return controllers_.size(); }

    // Called again and again while the reachability probe waits on its worker thread, with
    // the seconds waited so far: the window takes its events and shows a frame meanwhile,
    // and answers false when the player gave up the wait (Escape, closing the window).
    // Without it the probe runs on the calling thread.
    void setWhileWaiting(std::function<bool(double)> frame) { whileWaiting_ = std::move(frame); }
    // Where a window can put a question to the player, the game's own quit (the pause
    // menu's QUIT) and its first reminder only raise a question; the window asks it after
    // the frame.
    void asksThePlayer(bool asks) { asksThePlayer_ = asks; }
    bool takeQuitAsked() { return std::exchange(quitAsked_, false); }

    // What the window tells the player over the game: where a share went, the store's
    // troubles. The loop draws the one in front.
    Notices& notices() { return notices_; }
    // The text of the notice in front (empty when none shows), and its seconds left.
    std::string notice() const {
        const Notice* n = notices_.showing();
        return n ? n->text : std::string();
    }
    double noticeLeft() const { return notices_.left(); }
    void advance(double seconds) { notices_.advance(seconds); }

    std::string graphicsVersion() override;
    std::string model() override;
    std::string operatingSystem() override;
    std::string languages() override;
    LocalDateTime now() override;
    void openURL(std::string_view url) override;
    void share(std::string_view subject, std::string_view text) override;
    void vibrate(std::int64_t milliseconds) override;
    void vibrateStandard() override { vibrate(kStandardVibrationMs); }
    bool probe(std::string_view url, double timeoutSeconds) override;
    void cancelNotifications() override;
    int scheduleNotification(double delaySeconds, std::string_view title, std::string_view message,
                             Color iconColor, int icon) override;
    bool remindersAllowed() override;
    void allowReminders(bool allowed) override;
    // The first reminder the game asks for while the player has not said whether it may
    // remind them is held, and the window asks (YES / NO) after the frame.
    bool takeReminderQuestion() { return std::exchange(reminderQuestion_, false); }
    // The answer, kept in the settings file; YES schedules the held reminder.
    void answerReminders(bool yes);
    void quit() override;

  protected:
    // How a wait for the probe's answer went.
    struct Waited {
        bool answered = false;
        bool givenUp = false;  // the player left while it waited
        double seconds = 0;
        int frames = 0;  // shown meanwhile
    };
    // True when the waits show frames (see setWhileWaiting).
    bool framesWhileWaiting() const { return bool(whileWaiting_); }
    // Shows frames until `answered` says so, or until a little after the probe's timeout.
    Waited waitForAnswer(const std::function<bool()>& answered, double timeoutSeconds);
    // The wait in the trace: the answer, how long it took and the frames shown meanwhile.
    void traceProbe(bool reachable, const Waited& waited);

    // The player's leave: the setting reminders (on, off; anything else: not asked yet).
    std::string reminders();
    // Keeps the player's answer in the settings file (for this run only, said once, if not).
    void keepReminders(bool allowed);
    void showNotice(std::string text, double seconds = kNoticeSeconds) {
        notices_.post(Notice{.id = "share", .text = std::move(text), .seconds = seconds});
    }

  private:
    engine::SettingsSource* settings_;
    engine::Engine* engine_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_GameController*> controllers_;
    Notices notices_;
    notify::DesktopReminders reminders_;
    std::function<bool(double)> whileWaiting_;
    bool asksThePlayer_ = false;
    bool quitAsked_ = false;
    struct Reminder {
        double delaySeconds;
        std::string title, message;
        Color iconColor;
        int icon;
    };
    std::optional<Reminder> wanted_;  // the latest reminder the game asked for
    std::optional<std::string> answered_;
    bool reminderQuestion_ = false;
    bool questionOpen_ = false;
};

}  // namespace zv::desktop
