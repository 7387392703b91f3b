#pragma once
// The screenshots a window was asked for, each written as a PNG file from the first frame
// drawn at or after its time.

#include <cstddef>
#include <vector>

#include "backends/sdl/window_loop.h"
#include "engine/draw_list.h"
#include "engine/font.h"

namespace zv::desktop {

class ScheduledShots {
  public:
    explicit ScheduledShots(std::vector<WindowOptions::Shot> shots);
    // Writes every shot due at `seconds` from `list`, the frame just drawn.
    void takeDue(double seconds, const engine::DrawList& list, const engine::Font* font);
    // Whether every shot asked for was written, once the run ended at `seconds`; the ones
    // whose time never came and the ones that failed are said.
    bool allTaken(double seconds);

  private:
    std::vector<WindowOptions::Shot> shots_;  // in the order of their times
    std::size_t next_ = 0;
    bool missed_ = false;
};

}  // namespace zv::desktop
