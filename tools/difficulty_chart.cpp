#include "tools/difficulty_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "backends/sdl/overlay_draw.h"
#include "backends/sdl/screenshot.h"
#include "engine/draw_list.h"
#include "platform/ui.h"

namespace zv::difficulty {
namespace {

// A ceiling for an axis that reads well: 1, 2 or 5 times a power of ten.
double roundUp(double v) {
    if (v <= 0) return 1;
    const double scale = std::pow(10.0, std::floor(std::log10(v)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (v <= step * scale) return step * scale;
    return 10 * scale;
}

std::string label(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

struct Panel {
    const char* name;
    Color colour;
    std::function<double(const LevelRow&)> value;
    double top;  // the axis's ceiling; 0: from the data
};

}  // namespace

bool writeChart(const std::vector<LevelRow>& rows, const std::string& title,
                const engine::Font* font, const std::string& path, std::string* error) {
    engine::DrawList list;
    list.clearColor = Color::rgb(250, 250, 247);
    const Color ink = Color::rgb(40, 40, 48), grid = Color::rgb(214, 214, 210);
    desktop::addText(list, font, title, {0, 10, kCanvasWidth, 60}, 36, TextAlign::MiddleCenter,
                     ink);

    const Panel panels[] = {
        {"won (%)", Color::rgb(60, 160, 90), [](const LevelRow& r) { return 100 * r.winRate(); },
         100},
        {"lives lost per play", Color::rgb(210, 80, 60),
         [](const LevelRow& r) { return r.livesLost; }, 0},
        {"seconds per play", Color::rgb(70, 110, 200), [](const LevelRow& r) { return r.seconds; },
         0},
    };
    const float left = 170, right = kCanvasWidth - 40, firstTop = 90, height = 260, gap = 70;
    const std::size_t n = std::max<std::size_t>(rows.size(), 1);
    const float slot = (right - left) / float(n);
    for (std::size_t p = 0; p < std::size(panels); ++p) {
        const Panel& panel = panels[p];
        double top = panel.top;
        if (top <= 0) {
            for (const LevelRow& r : rows) top = std::max(top, panel.value(r));
            top = roundUp(top);
        }
        const float y0 = firstTop + float(p) * (height + gap), base = y0 + height;
        for (int line = 0; line <= 4; ++line) {
            const float y = base - height * float(line) / 4;
            desktop::addRect(list, {left, y - 1, right - left, 2}, line ? grid : ink);
            desktop::addText(list, font, label(top * line / 4), {0, y - 20, left - 16, 40}, 24,
                             TextAlign::MiddleRight, ink);
        }
        desktop::addText(list, font, panel.name, {left, y0 - 44, right - left, 40}, 28,
                         TextAlign::MiddleLeft, ink);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const float h = float(std::clamp(panel.value(rows[i]) / top, 0.0, 1.0)) * height;
            const float x = left + slot * float(i);
            desktop::addRect(list, {x + slot * 0.15f, base - h, slot * 0.7f, h}, panel.colour);
            const bool named = rows.size() <= 25 || rows[i].level % 5 == 0 || i == 0;
            if (named)
                desktop::addText(list, font, std::to_string(rows[i].level),
                                 {x - 20, base + 4, slot + 40, 30}, 22, TextAlign::MiddleCenter,
                                 ink);
        }
    }
    desktop::addText(list, font, "level", {left, kCanvasHeight - 44, right - left, 40}, 26,
                     TextAlign::MiddleCenter, ink);
    return desktop::renderListToPng(list, font, path, error);
}

}  // namespace zv::difficulty
