#include "backends/common/http_probe.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

namespace zv::net {

namespace {

// Only whether the server answered matters, so the body is dropped as it arrives.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) {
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
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // No signals: the timeout must work on any thread, name lookups included.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Zarvella/" ZV_VERSION);

    long status = 0;
    const bool answered = curl_easy_perform(curl) == CURLE_OK &&
                          curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK;
    curl_easy_cleanup(curl);
    return answered && status >= 200 && status <= 399;
}

}  // namespace zv::net
