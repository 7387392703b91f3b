/*
 * Sends a message to the debug log while an engine is current, and otherwise to standard error and
 * a list that takeEarlyReports() hands over; missed screenshots go to standard error in either
 * case.
 */
#include "backends/common/report.h"

#include <cstdio>

#include "engine/engine.h"
#include "platform/log.h"

namespace zv::backend {

namespace {
// The list is built on the first call, so a report made during static initialisation already finds
// it.
std::vector<std::string>& early() {
    static std::vector<std::string> lines;
    return lines;
}
}  // namespace

void report(const std::string& line) {
    if (engine::Engine::currentOrNull()) {
        Debug::log(line);
        return;
    }
    std::fprintf(stderr, "zarvella: %s\n", line.c_str());
    early().push_back(line);
}

std::vector<std::string> takeEarlyReports() {
    std::vector<std::string> lines;
    lines.swap(early());
    return lines;
}

void reportMissedScreenshot(double atSeconds, const std::string& path, const std::string& why) {
    std::fprintf(stderr, "zarvella: no screenshot at %g s in %s: %s\n", atSeconds, path.c_str(),
                 why.c_str());
}

std::string neverReached(double endedAtSeconds) {
    char line[96];
    std::snprintf(line, sizeof line, "the run ended at %.3f s, before that time", endedAtSeconds);
    return line;
}

}  // namespace zv::backend
