/*
 * Works out the virtual clock's date and records the notifications asked for. addSeconds turns a
 * date and time into seconds since 1970, adds the elapsed time and turns the sum back into a date.
 */
#include "backends/headless/headless_device.h"

#include <cmath>

#include "engine/engine.h"

namespace zv::headless {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Eras are 400 years of 146097 days. For 1970-01-01, era 4 and day 135080 within it make
    // 719468, so the result is 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

LocalDateTime addSeconds(LocalDateTime start, double seconds) {
    // The small addition keeps a sum such as 59.9999999999 from losing a whole second to floor.
    std::int64_t total = daysFromCivil(start.year, start.month, start.day) * 86400 +
                         start.hour * 3600 + start.minute * 60 + start.second +
                         static_cast<std::int64_t>(std::floor(seconds + 1e-9));
    // Rounds down before 1970 too: a total of -1 gives day -1 and rest 86399, which is 23:59:59 on
    // 1969-12-31.
    std::int64_t days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
    std::int64_t rest = total - days * 86400;
    LocalDateTime out;
    civilFromDays(days, out.year, out.month, out.day);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

int HeadlessDevice::scheduleNotification(double delaySeconds, std::string_view title,
                                         std::string_view message, Color iconColor, int icon) {
    pending_.push_back({delaySeconds, std::string(title), std::string(message), iconColor, icon});
    // Cancelling clears pending_ but not this count, so later numbers do not repeat earlier ones.
    return ++sent_;
}

void HeadlessDevice::quit() {
    if (engine_) engine_->requestQuit();
}

}  // namespace zv::headless
