#include "backends/web/web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "backends/common/http_probe.h"
#include "platform/log.h"
#include "platform/text.h"

namespace zv::web {
namespace {

// The store key of the pending reminder's due time (Unix seconds; absent or 0: none).
constexpr const char* kReminderDueKey = "webReminderDue";

WebDevice* current = nullptr;

EM_JS(char*, zvUserAgent, (), { return stringToNewUTF8(navigator.userAgent || "Browser"); });
// The browser's languages, the player's first choice first (navigator.languages).
EM_JS(char*, zvLanguages, (), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                   : [navigator.language || ""];
    return stringToNewUTF8(list.join(":"));
});
EM_JS(char*, zvPlatform, (), {
    const p = (navigator.userAgentData && navigator.userAgentData.platform) || navigator.platform;
    return stringToNewUTF8("Web " + (p || "browser"));
});

// The share sheet where the browser has one; else, or when the browser refuses the sheet
// (not when the player closes it), the clipboard, whose outcome the page reports back.
EM_JS(void, zvShare, (const char* subject, const char* text), {
    const title = UTF8ToString(subject), body = UTF8ToString(text);
    const copy = function() {
        if (!navigator.clipboard || !navigator.clipboard.writeText) {
            _zv_web_shared_by_clipboard(0);
            return;
        }
        navigator.clipboard.writeText(title + "\n" + body)
            .then(
                function() { _zv_web_shared_by_clipboard(1); },
                function() { _zv_web_shared_by_clipboard(0); });
    };
    if (!navigator.share) {
        copy();
        return;
    }
    navigator.share({title : title, text : body}).catch(function(e) {
        if (e && e.name == "AbortError") return;
        console.log("zarvella: the share sheet failed (" + e + "); the text goes to the clipboard");
        copy();
    });
});

EM_JS(void, zvVibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

// The page shows the reminder itself when it is due while the page is open; a closed
// page shows nothing (browsers give pages no timer that outlives them).
EM_JS(void, zvRemind, (double dueMs, const char* title, const char* message), {
    Module.zvReminder = {due : dueMs, title : UTF8ToString(title), body : UTF8ToString(message)};
    if (Module.zvArmReminder) Module.zvArmReminder();
});
EM_JS(void, zvForget, (), {
    Module.zvReminder = null;
    if (Module.zvArmReminder) Module.zvArmReminder();
});

EM_JS(void, zvTextField, (int shown), {
    if (Module.zvTextField) Module.zvTextField(shown != 0);
});

std::string taken(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

WebDevice::WebDevice(engine::StoreBackend& store, engine::SettingsSource* settings)
    : DesktopDevice(settings), store_(store) {
    current = this;
}

WebDevice::~WebDevice() {
    if (current == this) current = nullptr;
}

std::string WebDevice::model() {
    return taken(zvUserAgent());
}

std::string WebDevice::operatingSystem() {
    return taken(zvPlatform());
}

std::string WebDevice::languages() {
    return taken(zvLanguages());
}

void WebDevice::share(std::string_view subject, std::string_view text) {
    zvShare(std::string(subject).c_str(), std::string(text).c_str());
}

void WebDevice::sharedByClipboard(bool copied) {
    showNotice(copied ? tr("Copied to the clipboard") : tr("Could not use the clipboard"));
    Debug::log(copied ? "the share went to the clipboard" : "could not copy to the clipboard");
}

void WebDevice::vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) return;
    zvVibrate(static_cast<int>(std::min<std::int64_t>(milliseconds, 60000)));
}

// The game waits for the answer, as on the desktop, and the page goes on showing frames
// meanwhile: a probe that gets no answer never stills the screen.
bool WebDevice::probe(std::string_view url, double timeoutSeconds) {
    if (!framesWhileWaiting()) return net::httpProbe(url, timeoutSeconds);
    const int id = net::startProbe(url, timeoutSeconds);
    const Waited waited = waitForAnswer([id] { return net::probeAnswer(id) >= 0; }, timeoutSeconds);
    const bool reachable = waited.answered && net::probeAnswer(id) == 1;
    net::forgetProbe(id);
    traceProbe(reachable, waited);
    return reachable;
}

void WebDevice::cancelNotifications() {
    if (store_.get(kReminderDueKey).value_or(0) != 0) store_.set(kReminderDueKey, 0);
    zvForget();
}

void WebDevice::allowReminders(bool allowed) {
    keepReminders(allowed);
    if (!allowed) cancelNotifications();
}

int WebDevice::scheduleNotification(double delaySeconds, std::string_view title,
                                    std::string_view message, Color, int) {
    if (reminders() == "off") return 0;
    const double due = double(std::time(nullptr)) + std::max(delaySeconds, 0.0);
    store_.set(kReminderDueKey, static_cast<std::int32_t>(std::min(due, 2147483647.0)));
    zvRemind(due * 1000, std::string(title).c_str(), std::string(message).c_str());
    return ++sent_;
}

void WebDevice::showTextField(bool shown) {
    zvTextField(shown ? 1 : 0);
}

}  // namespace zv::web

extern "C" EMSCRIPTEN_KEEPALIVE void zv_web_shared_by_clipboard(int copied) {
    if (zv::web::current) zv::web::current->sharedByClipboard(copied != 0);
}
