/*
 * Sends each message to the debug log while an engine exists, and otherwise prints it and queues
 * it for takeEarlyReports().
 */
#include "backends/common/report.h"

#include <cstdio>

#include "engine/engine.h"
#include "platform/log.h"

namespace zv::backend {

namespace {
// Built on first use, so no initialisation order matters.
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

}  // namespace zv::backend
