#pragma once
// The debug log: one line per call, to the trace and to standard error.

#include <string_view>

namespace zv::Debug {

void log(std::string_view line);
// A game-level event for the trace that the engine cannot see by itself (e.g. "popup").
void event(std::string_view ev, std::string_view key, std::string_view value);

}  // namespace zv::Debug
