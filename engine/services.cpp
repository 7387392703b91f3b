// The platform's device services, the store, the ad plug-in, analytics, sharing,
// notifications, vibration, the web client and the debug log: each forwards to the
// backend and writes its trace event.

#include "engine/services.h"

#include <cstdio>

#include "engine/internal.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/share.h"
#include "platform/store.h"
#include "platform/vibration.h"
#include "platform/web_client.h"

namespace zv {

namespace {
// Needs a current engine. The Debug functions below ask currentOrNull() instead, because they also
// handle having none.
engine::Engine& eng() {
    return engine::Engine::current();
}
// Null when the backend has no device, so each caller tests it and falls back to a fixed value or
// does nothing.
engine::DeviceServices* dev() {
    return eng().backend().device;
}
}  // namespace

namespace Store {
// The default covers two cases: no store at all, and a store that holds no value for the key.
std::int32_t getInt(std::string_view key, std::int32_t defaultValue) {
    auto* s = eng().backend().store;
    if (!s) return defaultValue;
    return s->get(key).value_or(defaultValue);
}
void setInt(std::string_view key, std::int32_t value) {
    engine::Engine& e = eng();
    e.trace().event("store", [&](engine::JsonObject& o) { o.add("key", key).add("value", value); });
    // The trace says what may be on disk before it can be there.
    e.trace().flush();
    // Counted before the write, because traceSaved() subtracts the unsaved writes from this total;
    // counted afterwards, the new write would be missing from the figure.
    e.impl().storeLedger.made();
    if (auto* s = e.backend().store) s->set(key, value);
    e.impl().storeLedger.traceSaved(e);
}

// Groups may nest, but only the outermost one is traced and reaches the store. The first Group
// takes the depth from 0 to 1 and begins the group; one opened inside it takes 1 to 2 and returns
// here.
Group::Group() {
    engine::Engine& e = eng();
    if (!e.impl().storeLedger.openGroup()) return;
    e.trace().event("store_group", [](engine::JsonObject& o) { o.add("op", "begin"); });
    if (auto* s = e.backend().store) s->beginGroup();
}

// Mirrors the constructor: closing an inner group takes the depth from 2 to 1 and returns, and
// only the step from 1 to 0 ends the group. The trace is flushed before endGroup(), as in
// setInt(), and the saved count is read after it because ending the group may have changed it.
Group::~Group() {
    engine::Engine& e = eng();
    if (!e.impl().storeLedger.closeGroup()) return;
    e.trace().event("store_group", [](engine::JsonObject& o) { o.add("op", "end"); });
    e.trace().flush();
    if (auto* s = e.backend().store) s->endGroup();
    e.impl().storeLedger.traceSaved(e);
}
}  // namespace Store

namespace engine {
// Works out the saved writes as those made less those the store still reports as unsaved. With 5
// made and 2 unsaved, 3 are saved; an event follows only if that is more than the last figure
// told, so the traced count never goes down.
void StoreLedger::traceSaved(Engine& e) {
    StoreBackend* s = e.backend().store;
    if (!s) return;
    const std::uint64_t unsaved = s->unsaved();
    // Both counts are unsigned, so the comparison keeps a larger unsaved count from wrapping round
    // to a huge number.
    const std::uint64_t saved = made_ > unsaved ? made_ - unsaved : 0;
    if (saved <= saved_) return;
    saved_ = saved;
    e.trace().event("saved", [&](JsonObject& o) { o.add("writes", std::int64_t(saved)); });
    e.trace().flush();
}

void AdEvents::deliver(Trace& trace) {
    while (!events_.empty()) {
        // Copied out and removed before the handler runs, so the handler may post further events;
        // the loop delivers those in this same call.
        auto [name, message] = events_.front();
        events_.pop_front();
        trace.event("ad",
                    [&, &name = name](JsonObject& o) { o.add("op", "event").add("name", name); });
        // Out at once, as a store write is: whoever watches the trace (a check that ends the
        // game while a video plays) learns of the video when it opens, not when the trace's
        // buffer next fills, which a paused game with its sound off may never do.
        trace.flush();
        // With no handler set, the event is still traced and then dropped, not kept for a later
        // handler.
        if (handler_) handler_(name, message);
    }
}
}  // namespace engine

namespace Device {
std::string graphicsVersion() {
    return dev() ? dev()->graphicsVersion() : "none";
}
std::string model() {
    return dev() ? dev()->model() : "unknown";
}
std::string operatingSystem() {
    return dev() ? dev()->operatingSystem() : "unknown";
}
std::string appVersion() {
    return ZV_VERSION;
}
// Without a device this is a default LocalDateTime, not the current time.
LocalDateTime now() {
    return dev() ? dev()->now() : LocalDateTime{};
}
void openURL(std::string_view url) {
    eng().trace().event("url", [&](engine::JsonObject& o) { o.add("url", url); });
    if (dev()) dev()->openURL(url);
}
void showTextField(bool shown) {
    eng().trace().event("text_field", [&](engine::JsonObject& o) { o.add("on", shown); });
    if (dev()) dev()->showTextField(shown);
}
// The device decides: a window asks the player first.
void quit() {
    // With no device to decide, the request goes straight to the engine.
    if (dev())
        dev()->quit();
    else
        eng().requestQuit();
}
// Encodes text for a query string, byte by byte: letters, digits and - _ . ~ stay, a space becomes
// '+' and the rest become %XX. So "a b&c" gives "a+b%26c", and a character of several UTF-8 bytes
// gives one %XX for each byte.
std::string escapeURL(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 127; a negative value would
    // index outside the hex table.
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: '&' is 0x26, which gives '2' and then '6'.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace Device

namespace Vibration {
void vibrate(std::int64_t milliseconds) {
    eng().trace().event("vibrate", [&](engine::JsonObject& o) { o.add("ms", milliseconds); });
    if (dev()) dev()->vibrate(milliseconds);
}
// Shares the "vibrate" event name with vibrate(); the field tells them apart, "standard" here and
// "ms" there.
void standard() {
    eng().trace().event("vibrate", [&](engine::JsonObject& o) { o.add("standard", true); });
    if (dev()) dev()->vibrateStandard();
}
}  // namespace Vibration

namespace ShareSheet {
void show(std::string_view subject, std::string_view text) {
    eng().trace().event(
        "share", [&](engine::JsonObject& o) { o.add("subject", subject).add("text", text); });
    if (dev()) dev()->share(subject, text);
}
}  // namespace ShareSheet

namespace LocalNotifications {
void cancelAll() {
    eng().trace().event("notify_cancel");
    if (dev()) dev()->cancelNotifications();
}
// Returns the device's result, or 0 without a device. The trace rounds the delay to whole seconds,
// so 90.6 is written as 91, while the device gets the exact value.
int send(double delaySeconds, std::string_view title, std::string_view message, Color iconColor,
         int smallIcon) {
    eng().trace().event("notify", [&](engine::JsonObject& o) {
        o.add("delay_s", delaySeconds, 0)
            .add("title", title)
            .add("message", message)
            .add("icon", smallIcon);
    });
    return dev() ? dev()->scheduleNotification(delaySeconds, title, message, iconColor, smallIcon)
                 : 0;
}
bool allowed() {
    return dev() && dev()->remindersAllowed();
}
void allow(bool allowed) {
    eng().trace().event("notify_allow", [&](engine::JsonObject& o) { o.add("on", allowed); });
    if (dev()) dev()->allowReminders(allowed);
}
}  // namespace LocalNotifications

namespace WebClient {
// May wait for as long as the configured probe timeout, and answers false when there is no device
// to probe with.
bool openRead(std::string_view url) {
    return dev() && dev()->probe(url, engine::impl().probeTimeout.seconds());
}
}  // namespace WebClient

namespace Ads {
// Replaces any earlier handler. It is called from AdEvents::deliver(), not at the moment an event
// is posted.
void setRewardedVideoEventHandler(EventHandler handler) {
    engine::impl().ads.setHandler(std::move(handler));
}
void initialise(const Properties& properties) {
    if (auto* a = eng().backend().ads) a->initialise(properties.testing);
}
// False without an ad backend, so a caller that checks this first never offers a video that cannot
// be shown.
bool isRewardedVideoReady() {
    auto* a = eng().backend().ads;
    return a && a->isReady();
}
void loadRewardedVideo(std::string_view adUnitId) {
    eng().trace().event("ad",
                        [&](engine::JsonObject& o) { o.add("op", "load").add("name", adUnitId); });
    if (auto* a = eng().backend().ads) a->load(adUnitId);
}
void showRewardedVideo() {
    eng().trace().event(
        "ad", [&](engine::JsonObject& o) { o.add("op", "show").add("name", "rewarded"); });
    if (auto* a = eng().backend().ads) a->show();
}
}  // namespace Ads

namespace Analytics {
void initialise() {
    if (auto* a = eng().backend().analytics) a->initialise();
}
// Any status other than Start or Complete is reported as "Fail", so a new Progression value needs
// its own case here. The trace and the backend get the same name.
void progressionEvent(Progression status, std::string_view p1, std::string_view p2) {
    const char* name = status == Progression::Start      ? "Start"
                       : status == Progression::Complete ? "Complete"
                                                         : "Fail";
    eng().trace().event("analytics", [&](engine::JsonObject& o) {
        o.add("status", name).add("p1", p1).add("p2", p2);
    });
    if (auto* a = eng().backend().analytics) a->progression(name, p1, p2);
}
}  // namespace Analytics

namespace Debug {
// The line goes to one place: the trace if somebody reads it, otherwise stderr. It also works
// before an engine exists.
void log(std::string_view line) {
    if (auto* e = engine::Engine::currentOrNull()) {
        e->trace().event("log", [&](engine::JsonObject& o) { o.add("line", line); });
        if (e->trace().enabled()) return;
    }
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "zarvella: %.*s\n", int(line.size()), line.data());
}
// Unlike log(), this has no stderr fallback: without an engine or a reader of the trace, the event
// is lost.
void event(std::string_view ev, std::string_view key, std::string_view value) {
    if (auto* e = engine::Engine::currentOrNull())
        e->trace().event(ev, [&](engine::JsonObject& o) { o.add(key, value); });
}
}  // namespace Debug

}  // namespace zv
