#pragma once
// The window's face of the simulated rewarded-video network: the video on screen plays
// as a full-window overlay with a countdown and a close button. Closing it after the
// countdown earns the reward.

#include <string_view>

#include "backends/common/simulated_ads.h"
#include "engine/draw_list.h"
#include "engine/font.h"

namespace zv::desktop {

class AdOverlay {
  public:
    explicit AdOverlay(SimulatedAds& ads) : ads_(ads) {}

    bool showing() const { return ads_.showing(); }
    // Input while showing: a press on the close button or Escape closes the video.
    void pointerDown(Vec2 canvas);
    void keyDown(std::string_view key);
    void close();
    // Draws the overlay on top of the frame (nothing when not showing).
    void draw(engine::DrawList& list, const engine::Font* font) const;

    static Rect closeButton();

  private:
    SimulatedAds& ads_;
};

}  // namespace zv::desktop
