/*
 * Keeps the screenshots sorted by time and writes those that have come due from the frame at hand,
 * with next_ marking the first one still to come; allTaken is for the end of the run.
 */
#include "backends/sdl/shots.h"

#include <algorithm>
#include <string>
#include <utility>

#include "backends/common/report.h"
#include "backends/sdl/screenshot.h"
#include "platform/log.h"

namespace zv::desktop {

ScheduledShots::ScheduledShots(std::vector<WindowOptions::Shot> shots) : shots_(std::move(shots)) {
    std::sort(shots_.begin(), shots_.end(),
              [](const auto& a, const auto& b) { return a.atSeconds < b.atSeconds; });
}

void ScheduledShots::takeDue(double seconds, const engine::DrawList& list,
                             const engine::Font* font) {
    // With shots at 1, 2 and 5 seconds, a frame at 2.5 writes the first two from the same list.
    while (next_ < shots_.size() && seconds >= shots_[next_].atSeconds) {
        std::string why;
        const WindowOptions::Shot& shot = shots_[next_];
        if (!renderListToPng(list, font, shot.path, &why)) {
            Debug::log("screenshot failed: " + why);
            backend::reportMissedScreenshot(shot.atSeconds, shot.path, why);
            missed_ = true;
        }
        // A failed shot is passed over too, not tried again.
        ++next_;
    }
}

bool ScheduledShots::allTaken(double seconds) {
    if (!backend::reportShotsNeverReached(shots_, next_, seconds)) missed_ = true;
    return !missed_;
}

}  // namespace zv::desktop
