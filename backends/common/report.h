#pragma once
// Messages of the backends for the player: what went wrong with a file, the network
// or a service, and what the game does instead. They go to the debug log once an
// engine runs; before that to standard error, kept for the log until it exists.

#include <cstddef>
#include <string>
#include <vector>

namespace zv::backend {

void report(const std::string& line);
// The lines reported before any engine existed, in order; the list is emptied.
std::vector<std::string> takeEarlyReports();

// A screenshot asked for on the command line that was not written, said on standard error
// (the run then fails): `why` it failed, or neverReached().
void reportMissedScreenshot(double atSeconds, const std::string& path, const std::string& why);
std::string neverReached(double endedAtSeconds);
// Says every screenshot of `shots` from `next` on (each with `atSeconds` and `path`) as never
// reached by a run that ended at `endedAtSeconds`, and moves `next` past them; true when none
// was left.
template <class Shots>
bool reportShotsNeverReached(const Shots& shots, std::size_t& next, double endedAtSeconds) {
    const bool noneLeft = next >= shots.size();
    for (; next < shots.size(); ++next)
        reportMissedScreenshot(shots[next].atSeconds, shots[next].path,
                               neverReached(endedAtSeconds));
    return noneLeft;
}

}  // namespace zv::backend
