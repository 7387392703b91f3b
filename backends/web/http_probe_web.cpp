// The reachability probe in a browser page: one fetch of the address, bounded by the
// timeout. A page may not read another site's answer without its consent, so a
// cross-origin address is fetched in "no-cors" mode, where any answer (an opaque one)
// means up and only a failure to connect means down; an address of the page's own
// origin gives its status, and only a success status means up.
//
// The page's device starts the fetch and shows frames until its answer is in (see
// WebDevice::probe); httpProbe awaits it in one go, the browser going on meanwhile.

#include <emscripten.h>

#include <string>

#include "backends/common/http_probe.h"

namespace {

EM_JS(int, zvProbeStart, (const char* address, int timeoutMs), {
    const url = new URL(UTF8ToString(address), location.href);
    const sameOrigin = url.origin == location.origin;
    const abort = new AbortController();
    const timer = setTimeout(
        function() { abort.abort(); }, timeoutMs);
    const answers = Module.zvProbeAnswers = Module.zvProbeAnswers || {};
    const id = Module.zvProbeNext = (Module.zvProbeNext || 0) + 1;
    answers[id] = -1;
    fetch(url.href, {
        mode : sameOrigin ? "same-origin" : "no-cors",
        cache : "no-store",
        redirect : sameOrigin ? "manual" : "follow",
        signal : abort.signal
    })
        .then(
            function(answer) {
                // A redirect is an answer, as on the desktop.
                const up = !sameOrigin || answer.ok || answer.type == "opaqueredirect";
                if (id in answers) answers[id] = up ? 1 : 0;
            },
            function() {
                if (id in answers) answers[id] = 0;
            })
        .finally(function() { clearTimeout(timer); });
    return id;
});

EM_JS(int, zvProbeAnswer, (int id), {
    const answers = Module.zvProbeAnswers || {};
    return id in answers ? answers[id] : 0;
});

EM_JS(void, zvProbeForget, (int id), {
    if (Module.zvProbeAnswers) delete Module.zvProbeAnswers[id];
});

EM_ASYNC_JS(int, zvProbeAwait, (int id), {
    while (Module.zvProbeAnswers[id] < 0) await new Promise(function(r) { setTimeout(r, 10); });
    return Module.zvProbeAnswers[id];
});

int timeoutMsOf(double timeoutSeconds) {
    return timeoutSeconds > 0 && timeoutSeconds < 3600 ? static_cast<int>(timeoutSeconds * 1000)
                                                       : 3000;
}

}  // namespace

namespace zv::net {

int startProbe(std::string_view url, double timeoutSeconds) {
    return zvProbeStart(std::string(url).c_str(), timeoutMsOf(timeoutSeconds));
}

int probeAnswer(int id) {
    return zvProbeAnswer(id);
}

void forgetProbe(int id) {
    zvProbeForget(id);
}

bool httpProbe(std::string_view url, double timeoutSeconds) {
    const int id = startProbe(url, timeoutSeconds);
    const bool up = zvProbeAwait(id) == 1;
    forgetProbe(id);
    return up;
}

}  // namespace zv::net
