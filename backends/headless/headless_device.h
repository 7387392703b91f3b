#pragma once
// The headless device: a virtual local clock, the reachability the script sets, and
// a record of everything the game asked of the device.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend.h"

namespace zv::engine {
class Engine;
}

namespace zv::headless {

// Adds whole and fractional seconds to a local date and time (calendar arithmetic,
// no time zone: the virtual clock has no daylight saving).
LocalDateTime addSeconds(LocalDateTime start, double seconds);

class HeadlessDevice final : public engine::DeviceServices {
  public:
    struct Notification {
        double delaySeconds;
        std::string title, message;
        Color iconColor;
        int icon;
    };

    HeadlessDevice(std::string graphicsVersion, LocalDateTime start, bool netUp)
        : graphicsVersion_(std::move(graphicsVersion)), start_(start), netUp_(netUp) {}
    void attach(engine::Engine& engine) { engine_ = &engine; }
    // Unscaled seconds of the virtual clock.
    void advance(double seconds) { elapsed_ += seconds; }
    void setNetUp(bool up) { netUp_ = up; }
    // The languages the runner's device prefers (--locale): none unless told, so that a run's
    // texts are the English source whatever the machine running it speaks.
    void setLanguages(std::string languages) { languages_ = std::move(languages); }

    std::string graphicsVersion() override { return graphicsVersion_; }
    std::string model() override { return "Headless"; }
    std::string operatingSystem() override { return "Headless"; }
    LocalDateTime now() override { return addSeconds(start_, elapsed_); }
    std::string languages() override { return languages_; }
    void openURL(std::string_view url) override { urls_.emplace_back(url); }
    void share(std::string_view subject, std::string_view text) override {
        shares_.push_back({std::string(subject), std::string(text)});
    }
    void vibrate(std::int64_t milliseconds) override { vibrations_.push_back(milliseconds); }
    void vibrateStandard() override { vibrations_.push_back(-1); }
    bool probe(std::string_view, double) override {
        probes_++;
        return netUp_;
    }
    void cancelNotifications() override { pending_.clear(); }
    // Headless runs schedule nothing outside the game; the switch keeps its place in memory.
    bool remindersAllowed() override { return allowed_; }
    void allowReminders(bool allowed) override { allowed_ = allowed; }
    int scheduleNotification(double delaySeconds, std::string_view title, std::string_view message,
                             Color iconColor, int icon) override;
    void quit() override;

    const std::vector<std::string>& urls() const { return urls_; }
    const std::vector<std::pair<std::string, std::string>>& shares() const { return shares_; }
    // Milliseconds of each vibration; -1 for the device's standard one.
    const std::vector<std::int64_t>& vibrations() const { return vibrations_; }
    const std::vector<Notification>& pendingNotifications() const { return pending_; }
    int probes() const { return probes_; }

  private:
    engine::Engine* engine_ = nullptr;
    std::string graphicsVersion_;
    std::string languages_;
    LocalDateTime start_;
    double elapsed_ = 0;
    bool netUp_;
    std::vector<std::string> urls_;
    std::vector<std::pair<std::string, std::string>> shares_;
    std::vector<std::int64_t> vibrations_;
    std::vector<Notification> pending_;
    int sent_ = 0;
    bool allowed_ = false;  // as a desktop that has not asked yet
    int probes_ = 0;
};

}  // namespace zv::headless
