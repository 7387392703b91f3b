#pragma once
// Device services of the game in a browser page: the desktop's, with the page's own
// ways to share (the Web Share API, else the clipboard and the game's notice), to
// vibrate (navigator.vibrate) and to remind (the Notifications API, once the player
// has allowed it). Links open in a new tab through SDL, as on the desktop.

#include "backends/desktop/device_desktop.h"

namespace zv::web {

class WebDevice final : public desktop::DesktopDevice {
  public:
    // The reminder's due time is kept in `store`, so that a reload still knows it.
    WebDevice(engine::StoreBackend& store, engine::SettingsSource* settings);
    ~WebDevice() override;

    std::string model() override;
    std::string operatingSystem() override;
    std::string languages() override;
    void share(std::string_view subject, std::string_view text) override;
    void vibrate(std::int64_t milliseconds) override;
    bool probe(std::string_view url, double timeoutSeconds) override;
    void cancelNotifications() override;
    int scheduleNotification(double delaySeconds, std::string_view title, std::string_view message,
                             Color iconColor, int icon) override;
    // The browser asks for its own leave before a notification shows; the settings switch
    // can still turn the game's reminders off (and on again from the next one).
    bool remindersAllowed() override { return reminders() != "off"; }
    void allowReminders(bool allowed) override;
    // The page's field for typing a code: a phone shows its keyboard for it.
    void showTextField(bool shown) override;

    // The page reports where the text of the last share went when no share sheet took it:
    // to the clipboard, or nowhere (the clipboard refused it).
    void sharedByClipboard(bool copied);

  private:
    engine::StoreBackend& store_;
    int sent_ = 0;
};

}  // namespace zv::web
