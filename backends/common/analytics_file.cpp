/*
 * Appends each progression event as a JSON line, opening and closing the file per event, so no
 * handle is held in between. initialise() makes the directory and comes first, since progression()
 * does not create it. Trouble in either goes to failed().
 */
#include "backends/common/analytics_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "backends/common/paths.h"
#include "backends/common/report.h"
#include "engine/trace.h"

namespace zv {

namespace {

// UTC in ISO-8601 with milliseconds, e.g. 2026-12-23T14:15:00.250Z.
std::string isoNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    char buf[40];
    std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    // Continues at strftime's end; whole division turns 250000000 ns into "250".
    std::snprintf(buf + n, sizeof buf - n, ".%03ldZ", now.tv_nsec / 1000000);
    return buf;
}

}  // namespace

AnalyticsFile::AnalyticsFile(std::filesystem::path file, std::uintmax_t rotateAt)
    : path_(std::move(file)), rotateAt_(rotateAt) {}

void AnalyticsFile::initialise() {
    std::string why;
    if (!paths::makeDirectories(path_.parent_path(), &why)) failed(why);
}

void AnalyticsFile::progression(std::string_view status, std::string_view p1, std::string_view p2) {
    engine::JsonObject line;
    line.add("time", isoNow()).add("status", status).add("p1", p1).add("p2", p2);
    std::error_code ec;
    // The 1 is the newline: with a limit of 1000, 900 bytes and a line of 99 still fit, while a
    // line of 100 rotates. A missing file sets `ec`, skips this and is created by the append.
    if (const std::uintmax_t size = std::filesystem::file_size(path_, ec);
        !ec && size + line.str().size() + 1 > rotateAt_) {
        std::filesystem::path older = path_;
        older += ".1";
        std::filesystem::rename(path_, older, ec);
        // A file that cannot be moved aside is full: the events are dropped, not the disk filled.
        if (ec)
            return failed("it is full and cannot become " + older.string() + " (" + ec.message() +
                          ")");
    }
    std::ofstream out(path_, std::ios::app);
    // Flushing now lets a failed write show in the check below.
    if (out) out << line.str() << '\n' << std::flush;
    if (!out) failed(std::strerror(errno));
}

void AnalyticsFile::failed(const std::string& why) {
    // Later events still try to write; only the report is not repeated.
    if (failureReported_) return;
    failureReported_ = true;
    backend::report("cannot write analytics events to " + path_.string() + " (" + why +
                    "); they are dropped and the game goes on");
}

}  // namespace zv
