#include "decor/TutorialOnFirstLaunch.h"

#include "state/StaticChecks.h"

namespace zv {

// A first launch is one with no level won yet: progress is all the store keeps of a
// player, and until level 1 is beaten the hints are still news to them.
void TutorialOnFirstLaunch::start() {
    if (shownThisRun || StaticChecks::HighestUnlockedLevel > 1) return;
    shownThisRun = true;
    tutorial->startRoutine(tutorial->tutorialControl());
}

}  // namespace zv
