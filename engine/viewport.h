#pragma once
// The output the game is shown on: its size, the 16:9 view in it, and what of the canvas
// the output shows and the interface keeps to.

#include <cstdint>

#include "platform/ui.h"

namespace zv::engine {

class Viewport {
  public:
    // The output's size in pixels. The 1920×1080 canvas is the play's view: it stands in the
    // middle of the output at the largest scale at which it fits whole. An output of another
    // shape shows more of the canvas around it (up to kWidestScreen and kTallestScreen):
    // the scenery and the screens' covers reach there, the play stays inside the view.
    void setScreenSize(int width, int height);
    // What of the output a notch, rounded corners or a home bar hide, in its pixels.
    void setSafeInsets(Insets insets);
    // The view's size in output pixels.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // In canvas units (y up, the view at 0..1920 × 0..1080): what the output shows, and the
    // area within it the interface keeps to.
    Rect screenArea() const { return screenArea_; }
    Rect safeArea() const { return safeArea_; }
    // Changes whenever the two areas do.
    std::uint64_t screenVersion() const { return screenVersion_; }

  private:
    void placeScreen();
    int outputWidth_ = 1920, outputHeight_ = 1080;
    Insets insets_;
    int screenWidth_ = 1920, screenHeight_ = 1080;
    Rect screenArea_{0, 0, kCanvasWidth, kCanvasHeight};
    Rect safeArea_ = screenArea_;
    std::uint64_t screenVersion_ = 1;
};

}  // namespace zv::engine
