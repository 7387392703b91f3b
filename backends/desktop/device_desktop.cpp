#include "backends/desktop/device_desktop.h"

#include <sys/utsname.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <memory>
#include <thread>

#include "backends/common/http_probe.h"
#include "backends/common/report.h"
#include "engine/engine.h"
#include "platform/log.h"
#include "platform/text.h"

namespace zv::desktop {

DesktopDevice::~DesktopDevice() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

void DesktopDevice::controllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // A controller already open is reported again on start-up; keep one handle.
    if (std::find(controllers_.begin(), controllers_.end(), c) == controllers_.end())
        controllers_.push_back(c);
    else
        SDL_GameControllerClose(c);
}

bool DesktopDevice::controllerRemoved(SDL_JoystickID instance) {
    auto gone = [&](SDL_GameController* c) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != instance) return false;
        SDL_GameControllerClose(c);
        return true;
    };
    const auto left = std::remove_if(controllers_.begin(), controllers_.end(), gone);
    const bool ours = left != controllers_.end();
    controllers_.erase(left, controllers_.end());
    return ours;
}

std::string DesktopDevice::graphicsVersion() {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
        return std::string("SDL ") + info.name;
    return "SDL software";
}

std::string DesktopDevice::model() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    std::getline(in, name);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    return name.empty() ? "Desktop" : name;
}

// As gettext reads the environment: the first of LC_ALL, LC_MESSAGES and LANG that is set names
// the locale, and LANGUAGE's list goes before it unless that locale is plain C.
std::string DesktopDevice::languages() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) {
            locale = v;
            break;
        }
    const std::string base = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || base == "C" || base == "POSIX") return locale;
    const char* list = std::getenv("LANGUAGE");
    return list && *list ? std::string(list) + ":" + locale : locale;
}

std::string DesktopDevice::operatingSystem() {
    utsname u;
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
    return SDL_GetPlatform();
}

LocalDateTime DesktopDevice::now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

void DesktopDevice::openURL(std::string_view url) {
    // SDL hands the address to the desktop's opener as one argument; no shell sees it.
    if (SDL_OpenURL(std::string(url).c_str()) != 0)
        Debug::log("could not open " + std::string(url) + ": " + SDL_GetError());
}

void DesktopDevice::share(std::string_view subject, std::string_view text) {
    std::string clip = std::string(subject) + "\n" + std::string(text);
    if (SDL_SetClipboardText(clip.c_str()) == 0) {
        showNotice(tr("Copied to the clipboard"));
    } else {
        showNotice(tr("Could not use the clipboard"));
        Debug::log(std::string("could not copy to the clipboard: ") + SDL_GetError());
    }
}

void DesktopDevice::vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) return;
    const Uint32 ms = static_cast<Uint32>(std::min<std::int64_t>(milliseconds, 60000));
    for (SDL_GameController* c : controllers_) SDL_GameControllerRumble(c, 0xA000, 0xC000, ms);
}

// The game waits for the answer, as its button's action needs it, but the window does
// not freeze meanwhile: the request runs on a worker thread, and the wait keeps drawing.
// A wait the player gives up counts as no answer: the check did not succeed.
bool DesktopDevice::probe(std::string_view url, double timeoutSeconds) {
    if (!whileWaiting_) return net::httpProbe(url, timeoutSeconds);
    struct Answer {
        std::atomic<bool> done{false};
        bool reachable = false;
    };
    auto answer = std::make_shared<Answer>();
    std::thread worker([answer, address = std::string(url), timeoutSeconds] {
        answer->reachable = net::httpProbe(address, timeoutSeconds);
        answer->done = true;
    });
    const Waited waited = waitForAnswer([&] { return answer->done.load(); }, timeoutSeconds);
    const bool reachable = waited.answered && answer->reachable;
    if (waited.answered)
        worker.join();
    else
        worker.detach();  // it holds its own share of the answer
    traceProbe(reachable, waited);
    return reachable;
}

DesktopDevice::Waited DesktopDevice::waitForAnswer(const std::function<bool()>& answered,
                                                   double timeoutSeconds) {
    // The request keeps to its own timeout; this bound only guards against one that does not.
    const double limit =
        (std::isfinite(timeoutSeconds) && timeoutSeconds > 0 ? std::min(timeoutSeconds, 3600.0)
                                                             : 3.0) +
        2.0;
    const auto start = std::chrono::steady_clock::now();
    Waited out;
    while (!(out.answered = answered()) && out.seconds < limit && !out.givenUp) {
        out.givenUp = !whileWaiting_(out.seconds);
        ++out.frames;
        out.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return out;
}

void DesktopDevice::traceProbe(bool reachable, const Waited& waited) {
    if (engine_)
        engine_->trace().event("probe", [&](engine::JsonObject& o) {
            o.add("reachable", reachable)
                .add("waited_s", waited.seconds, 3)
                .add("frames", waited.frames);
            if (waited.givenUp) o.add("given_up", true);
        });
}

void DesktopDevice::cancelNotifications() {
    wanted_.reset();
    reminders_.cancelAll();
}

std::string DesktopDevice::reminders() {
    if (answered_) return *answered_;
    return settings_ ? settings_->text("reminders", "") : std::string();
}

// A reminder reaches the desktop only with the player's yes (reminders=on). With a no
// nothing is scheduled, and the game's cancel before each send removes one an earlier run
// left. Not asked yet: the reminder is held and the window asks, once.
int DesktopDevice::scheduleNotification(double delaySeconds, std::string_view title,
                                        std::string_view message, Color iconColor, int icon) {
    wanted_ = Reminder{delaySeconds, std::string(title), std::string(message), iconColor, icon};
    const std::string leave = reminders();
    if (leave == "on") return reminders_.schedule(delaySeconds, title, message, iconColor, icon);
    if (leave != "off" && asksThePlayer_ && !questionOpen_)
        reminderQuestion_ = questionOpen_ = true;
    return 0;
}

bool DesktopDevice::remindersAllowed() {
    return reminders() == "on";
}

void DesktopDevice::keepReminders(bool allowed) {
    answered_ = allowed ? "on" : "off";
    std::string why = "no settings";
    if (!settings_ || !settings_->keep("reminders", *answered_, &why))
        backend::report("the reminders answer is kept for this run only: " + why);
}

void DesktopDevice::allowReminders(bool allowed) {
    keepReminders(allowed);
    if (allowed && wanted_)
        reminders_.schedule(wanted_->delaySeconds, wanted_->title, wanted_->message,
                            wanted_->iconColor, wanted_->icon);
    else if (!allowed)
        reminders_.cancelAll();
}

void DesktopDevice::answerReminders(bool yes) {
    questionOpen_ = false;
    allowReminders(yes);
}

void DesktopDevice::quit() {
    if (asksThePlayer_)
        quitAsked_ = true;
    else if (engine_)
        engine_->requestQuit();
}

}  // namespace zv::desktop
