#pragma once
// The narrow seams through which a backend plugs into the engine: audio output,
// device services, the persistent store, the ad plug-in, analytics delivery and the
// installation's settings.
// Input and the clock come in through Engine::input() and Engine::frame(); drawing
// goes out through Engine::buildDrawList().

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/math.h"

namespace zv::engine {

// How many device sources an audio device holds, the most it has held and how many it could
// not make: a leak shows as a climbing peak and then as failures.
struct AudioStats {
    int inUse = 0;
    int peak = 0;
    int failed = 0;
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // A source is identified by a number the engine chooses and never reuses. Short sounds are
    // voiced from a fixed pool; a looping source holds a device source of its own until released.
    virtual void play(std::uint32_t source, ClipId clip, bool loop, float volume,
                      float pitch = 1) = 0;
    // Fades the source out; it stays quiet from the call on.
    virtual void stop(std::uint32_t source) = 0;
    // The source's owner is gone: its sound fades out and its device source is freed.
    virtual void release(std::uint32_t source) = 0;
    virtual void setVolume(std::uint32_t source, float volume) = 0;
    virtual bool isPlaying(std::uint32_t source) const = 0;
    virtual void oneShot(ClipId clip, float volume) = 0;
    virtual void setListener(float volume, bool paused) = 0;
    // The player has left (a minimised or unfocused window, a hidden page): every sound goes
    // quiet, and on their return goes on where it was. The game itself is not told.
    virtual void setAway(bool /*away*/) {}
    virtual AudioStats stats() const = 0;
    // The frame's time has passed: fades move on and short sounds end.
    virtual void advance(double seconds) = 0;
    // A clip that will be played soon, made ready ahead of its first play (a device that
    // uploads its sounds does so here, not in the frame that starts it).
    virtual void prepare(ClipId /*clip*/, bool /*loop*/) {}
    // Whether anything played is heard: a game without a sound device makes no clips for it.
    virtual bool heard() const { return true; }
};

class DeviceServices {
  public:
    virtual ~DeviceServices() = default;
    virtual std::string graphicsVersion() = 0;
    virtual std::string model() = 0;
    virtual std::string operatingSystem() = 0;
    virtual LocalDateTime now() = 0;
    // The languages the player prefers, most wanted first, separated by ':' ("de_DE.UTF-8",
    // "pt-BR:pt:en"); empty where the device names none.
    virtual std::string languages() { return {}; }
    virtual void openURL(std::string_view url) = 0;
    virtual void share(std::string_view subject, std::string_view text) = 0;
    virtual void vibrate(std::int64_t milliseconds) = 0;
    virtual void vibrateStandard() = 0;
    // One read of `url`: true when the server answered with a success status.
    virtual bool probe(std::string_view url, double timeoutSeconds) = 0;
    virtual void cancelNotifications() = 0;
    virtual int scheduleNotification(double delaySeconds, std::string_view title,
                                     std::string_view message, Color iconColor, int icon) = 0;
    // Whether the player lets the game remind them (the settings panel's switch shows it),
    // and the switch turned: a device that asks first never schedules without a yes.
    virtual bool remindersAllowed() = 0;
    virtual void allowReminders(bool allowed) = 0;
    virtual void quit() = 0;
    // A text field with the device's own keyboard, where there are no keys (a phone's page).
    virtual void showTextField(bool /*shown*/) {}
};

// What the player is told of the saved progress. `serial` grows with each new thing to say
// (a fresh start after damage, saves failing, saving again); 0 while there is nothing.
struct StoreNotice {
    std::uint32_t serial = 0;
    std::string text;
    // Another copy of the game owns the progress: this one can neither save nor take over.
    bool openElsewhere = false;
};

class StoreBackend {
  public:
    virtual ~StoreBackend() = default;
    virtual std::optional<std::int32_t> get(std::string_view key) = 0;
    virtual void set(std::string_view key, std::int32_t value) = 0;
    // The sets between the outermost beginGroup and its endGroup reach the disk together.
    virtual void beginGroup() {}
    virtual void endGroup() {}
    // Tries again to save what could not be saved yet; called once a frame.
    virtual void retry() {}
    // How many of the sets made so far are not on disk (the latest ones).
    virtual std::size_t unsaved() const { return 0; }
    virtual const StoreNotice& playerNotice() const {
        static const StoreNotice nothing;
        return nothing;
    }
};

// The ad plug-in. It reports events through Engine::postAdEvent, which the engine
// delivers between frames.
class AdPlugin {
  public:
    virtual ~AdPlugin() = default;
    virtual void initialise(bool testing) = 0;
    virtual bool isReady() = 0;
    virtual void load(std::string_view adUnitId) = 0;
    virtual void show() = 0;
    // Advances the plug-in's own clock (loading takes about a second).
    virtual void tick(double /*unscaledSeconds*/) {}
};

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void initialise() = 0;
    virtual void progression(std::string_view status, std::string_view p1, std::string_view p2) = 0;
};

// The installation's settings (zv::Settings reads them): a file and the command line on
// a desktop, the page's own storage in a browser.
class SettingsSource {
  public:
    virtual ~SettingsSource() = default;
    virtual std::string text(std::string_view key, std::string_view defaultValue) = 0;
    // The default, said once in the log, when the value set is not a number.
    virtual double number(std::string_view key, double defaultValue) = 0;
    // The number held within least..most; a value outside is said once and held at the
    // nearer end.
    virtual double number(std::string_view key, double defaultValue, double least, double most) = 0;
    // Keeps `key` at `value` from now on (in the settings file, where there is one); false,
    // with the reason, when it cannot be kept beyond this run.
    virtual bool keep(std::string_view key, std::string_view value, std::string* why) = 0;
};

struct Backend {
    AudioDevice* audio = nullptr;
    DeviceServices* device = nullptr;
    StoreBackend* store = nullptr;
    AdPlugin* ads = nullptr;
    AnalyticsSink* analytics = nullptr;
    SettingsSource* settings = nullptr;
};

}  // namespace zv::engine
