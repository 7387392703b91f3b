#include "hud/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/time.h"
#include "platform/ui.h"

namespace zv {

// Each frame closes a tenth of the gap, so one slow frame does not make the figure jump.
void FPSDisplay::update() {
    deltaTime += (Time::deltaTime() - deltaTime) * 0.1f;
}

void FPSDisplay::onGUI() {
    const int w = Screen::width();
    const int h = Screen::height();
    GUIStyle style;
    style.alignment = TextAlign::UpperCenter;
    style.fontSize = h * 4 / 100;
    style.textColor = Color{1, 0, 0, 1};
    GUI::label(Rect{0, 0, static_cast<float>(w), static_cast<float>(h * 2 / 100)}, readout(),
               style);
}

// The milliseconds are worked out but not shown; only the whole frames per second are.
std::string FPSDisplay::readout() const {
    const float fps = 1.0f / deltaTime;
    // While time stands still the smoothed frame time can reach 0 and the figure has no end.
    if (!std::isfinite(fps)) return " (\u221E fps)";
    // Whole numbers, halves away from zero; "%.0f" also copes with figures past any integer.
    char figure[64];
    std::snprintf(figure, sizeof figure, "%.0f", std::round(static_cast<double>(fps)));
    return std::string(" (") + figure + " fps)";
}

}  // namespace zv
