#pragma once
// Starts the tutorial hints over the main menu for a player who has not yet won a
// level, once per run of the game, so a newcomer sees them on launching but not again
// on every replay.

#include "decor/Tutorial.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class TutorialOnFirstLaunch : public Script {
  public:
    Ref<Tutorial> tutorial;

    void start() override;

  private:
    static inline bool shownThisRun = false;
};

}  // namespace zv
