/*
 * Paints a pretend video ad and turns a press or key into closing it. The overlay keeps no state
 * of its own: each draw works out the whole picture from the seconds watched that the ad
 * simulation reports, and both inputs end in the same close.
 */
#include "backends/sdl/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/sdl/overlay_draw.h"
#include "platform/ui.h"

namespace zv::desktop {

Rect AdOverlay::closeButton() {
    // The right edge lands 30 units inside the canvas (-150 + 120), matching the top margin.
    // Drawing and hit test share this rectangle, so they cannot drift apart.
    return {kCanvasWidth - 150, 30, 120, 120};
}

void AdOverlay::pointerDown(Vec2 canvas) {
    if (showing() && closeButton().contains(canvas)) close();
}

void AdOverlay::keyDown(std::string_view key) {
    if (showing() && key == "Escape") close();
}

void AdOverlay::close() {
    // Closing early is allowed and passes false, so the simulation learns that no reward was
    // earned.
    ads_.close(ads_.rewardEarned());
}

void AdOverlay::draw(engine::DrawList& list, const engine::Font* font) const {
    if (!showing()) return;
    const float t = static_cast<float>(ads_.watched());
    addRect(list, list.shown, Color::rgb(14, 10, 40));

    // The "video": bright squares drifting and spinning across the window.
    const Color palette[] = {Color::rgb(255, 94, 120), Color::rgb(255, 200, 60),
                             Color::rgb(90, 220, 140), Color::rgb(80, 170, 255),
                             Color::rgb(190, 110, 255)};
    for (int k = 0; k < 14; ++k) {
        const float phase = k * 0.9f;
        // Wraps from -150 to 150 past the right edge, so squares jump back outside the canvas.
        const float x = std::fmod(160.0f * k + 260.0f * t, kCanvasWidth + 300) - 150;
        const float y = 540 + 330 * std::sin(phase + t * (0.7f + 0.1f * k));
        const float size = 60 + 25 * (k % 4);
        Color c = palette[k % 5];
        c.a = 0.85f;
        addSquare(list, {x, y}, size, 90 * t + 37 * k, c);
    }

    addText(list, font, "Rewarded video", {0, 300, kCanvasWidth, 200}, 130, TextAlign::MiddleCenter,
            Color::rgb(255, 255, 255));
    // Rounded up, so 0.2 seconds left still reads 1, not 0.
    const int left = static_cast<int>(std::ceil(SimulatedAds::kVideoSeconds - ads_.watched()));
    const std::string status = ads_.rewardEarned() ? std::string("Reward earned! Close to continue")
                                                   : "Reward in " + std::to_string(left) + "\u2026";
    addText(list, font, status, {0, 540, kCanvasWidth, 120}, 64, TextAlign::MiddleCenter,
            Color::rgb(255, 230, 140));

    // Capped at 1 to keep the bar inside its track once the countdown has passed.
    const float share = std::min(t / float(SimulatedAds::kVideoSeconds), 1.0f);
    addRect(list, {160, 960, kCanvasWidth - 320, 24}, Color::rgb(60, 52, 110));
    addRect(list, {160, 960, (kCanvasWidth - 320) * share, 24}, Color::rgb(255, 200, 60));

    const Rect button = closeButton();
    // Faint until the reward is earned, though it takes presses all along.
    addRect(list, button, ads_.rewardEarned() ? Color::rgb(255, 255, 255) : Color{1, 1, 1, 0.35f});
    addText(list, font, "\u00D7", button, 110, TextAlign::MiddleCenter, Color::rgb(14, 10, 40));
    if (ads_.testing())
        addText(list, font, "Test ad", {40, 40, 600, 80}, 44, TextAlign::UpperLeft,
                Color{1, 1, 1, 0.6f});
}

}  // namespace zv::desktop
