#pragma once
// Messages of the backends for the player: what went wrong with a file, the network
// or a service, and what the game does instead. They go to the debug log once an
// engine runs; before that to standard error, kept for the log until it exists.

#include <string>
#include <vector>

namespace zv::backend {

void report(const std::string& line);
// The lines reported before any engine existed, in order; the list is emptied.
std::vector<std::string> takeEarlyReports();

}  // namespace zv::backend
