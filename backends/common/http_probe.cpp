#include "backends/common/http_probe.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string>
#include <string_view>

namespace zv::net {

namespace {

// Only whether the server answered matters, so the body is dropped as it arrives.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// The status line is the answer: once a final one has come ("HTTP/1.1 200 OK"), the
// transfer stops, so a slow or endless body costs nothing. Interim 1xx lines are skipped.
std::size_t statusLine(char* data, std::size_t size, std::size_t count, void* user) {
    long& status = *static_cast<long*>(user);
    const std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        const std::size_t space = line.find(' ');
        long code = 0;
        if (space != std::string_view::npos) {
            const char* first = line.data() + space + 1;
            std::from_chars(first, line.data() + line.size(), code);
        }
        if (code >= 200) {
            status = code;
            return 0;
        }
    }
    return size * count;
}

bool curlReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

}  // namespace

bool httpProbe(std::string_view url, double timeoutSeconds) {
    if (!curlReady()) return false;
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    const std::string address(url);
    const long timeoutMs =
        std::isfinite(timeoutSeconds) && timeoutSeconds > 0
            ? static_cast<long>(std::ceil(std::min(timeoutSeconds, 3600.0) * 1000))
            : 3000;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    long status = 0;
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, statusLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &status);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // No signals: the timeout must work on any thread, name lookups included.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Zarvella/" ZV_VERSION);

    // The transfer ends in an error when the status line stopped it; the status tells.
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return status >= 200 && status <= 399;
}

}  // namespace zv::net
