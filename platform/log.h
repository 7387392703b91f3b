#pragma once
// The debug log: one line per call, to the trace and to standard error.

#include <string_view>

namespace zv::Debug {

void log(std::string_view line);

}  // namespace zv::Debug
