// The output the game is shown on, and what of the canvas it shows.

#include "engine/viewport.h"

#include <algorithm>
#include <cmath>

namespace zv::engine {

void Viewport::setScreenSize(int width, int height) {
    outputWidth_ = std::max(1, width);
    outputHeight_ = std::max(1, height);
    placeScreen();
}

void Viewport::setSafeInsets(Insets insets) {
    auto sane = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1e5f) : 0.0f; };
    insets_ = {sane(insets.left), sane(insets.top), sane(insets.right), sane(insets.bottom)};
    placeScreen();
}

void Viewport::placeScreen() {
    const int w = outputWidth_, h = outputHeight_;
    // The view: the largest 16:9 rectangle in the output, in whole pixels, as the window's
    // renderer cuts it (desktop::letterbox).
    int viewW = w, viewH = w * 9 / 16;
    if (viewH > h) viewH = h, viewW = h * 16 / 9;
    screenWidth_ = std::max(1, viewW);
    screenHeight_ = std::max(1, viewH);
    // Output pixels per canvas unit, each way, as the renderer maps the view.
    const float kx = float(screenWidth_) / kCanvasWidth, ky = float(screenHeight_) / kCanvasHeight;
    const float outW = float(w) / kx, outH = float(h) / ky;
    const float shownW = std::clamp(outW, kCanvasWidth, kCanvasHeight * kWidestScreen);
    const float shownH = std::clamp(outH, kCanvasHeight, kCanvasWidth / kTallestScreen);
    const Rect screen{(kCanvasWidth - shownW) / 2, (kCanvasHeight - shownH) / 2, shownW, shownH};
    // The output less its insets, then what of that the screen shows.
    const float x0 = (kCanvasWidth - outW) / 2 + insets_.left / kx;
    const float x1 = (kCanvasWidth + outW) / 2 - insets_.right / kx;
    const float y0 = (kCanvasHeight - outH) / 2 + insets_.bottom / ky;
    const float y1 = (kCanvasHeight + outH) / 2 - insets_.top / ky;
    const float sx0 = std::max(x0, screen.x), sx1 = std::min(x1, screen.x + screen.w);
    const float sy0 = std::max(y0, screen.y), sy1 = std::min(y1, screen.y + screen.h);
    // Insets that leave nothing are ignored rather than squeeze the interface to a line.
    const Rect safe = sx1 - sx0 >= kCanvasWidth / 2 && sy1 - sy0 >= kCanvasHeight / 2
                          ? Rect{sx0, sy0, sx1 - sx0, sy1 - sy0}
                          : screen;
    auto same = [](const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    if (same(screen, screenArea_) && same(safe, safeArea_)) return;
    screenArea_ = screen;
    safeArea_ = safe;
    ++screenVersion_;
}

}  // namespace zv::engine
