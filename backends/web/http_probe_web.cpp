// The reachability probe in a browser page: one fetch of the address, bounded by the
// timeout. A page may not read another site's answer without its consent, so a
// cross-origin address is fetched in "no-cors" mode, where any answer (an opaque one)
// means up and only a failure to connect means down; an address of the page's own
// origin gives its status, and only a success status means up. The game's frame waits
// for the answer, as on the desktop, while the page itself goes on (the wait yields to
// the browser).

#include <emscripten.h>

#include <string>

#include "backends/common/http_probe.h"

namespace {

EM_ASYNC_JS(int, zvProbe, (const char* address, int timeoutMs), {
    const url = new URL(UTF8ToString(address), location.href);
    const sameOrigin = url.origin == location.origin;
    const abort = new AbortController();
    const timer = setTimeout(
        function() { abort.abort(); }, timeoutMs);
    try {
        const answer = await fetch(url.href, {
            mode : sameOrigin ? "same-origin" : "no-cors",
            cache : "no-store",
            redirect : sameOrigin ? "manual" : "follow",
            signal : abort.signal
        });
        // A redirect is an answer, as on the desktop.
        if (!sameOrigin) return 1;
        return answer.ok || answer.type == "opaqueredirect" ? 1 : 0;
    } catch (e) {
        return 0;
    } finally {
        clearTimeout(timer);
    }
});

}  // namespace

namespace zv::net {

bool httpProbe(std::string_view url, double timeoutSeconds) {
    const int timeoutMs = timeoutSeconds > 0 ? static_cast<int>(timeoutSeconds * 1000) : 3000;
    return zvProbe(std::string(url).c_str(), timeoutMs) == 1;
}

}  // namespace zv::net
