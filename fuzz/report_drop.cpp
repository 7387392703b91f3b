// The fuzz targets run without an engine or a terminal to talk to: what the code
// under test reports is dropped.

#include "backends/common/report.h"

namespace zv::backend {

void report(const std::string&) {}

std::vector<std::string> takeEarlyReports() {
    return {};
}

}  // namespace zv::backend
