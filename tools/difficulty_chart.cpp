/*
 * Builds one picture in memory as a draw list and hands it over at the end to be rendered into a
 * PNG. The charts are stacked, and each takes its values through a small function over a level's
 * row, so one loop draws the grid, level numbers, lines and dots for all of them. The helpers
 * above it choose axis ceilings, number labels and bot colours, and turn line segments into
 * triangles. What is added to the list later is meant to lie over what came before, so grids go in
 * ahead of the lines.
 */
#include "tools/difficulty_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

#include "backends/sdl/overlay_draw.h"
#include "backends/sdl/screenshot.h"
#include "engine/draw_list.h"
#include "platform/ui.h"

namespace zv::difficulty {
namespace {

// A ceiling for an axis that reads well: 1, 2 or 5 times a power of ten.
double roundUp(double v) {
    if (v <= 0) return 1;
    // The power of ten at or below v: 37 gives 10, so the steps tried are 10, 20, 50 and 100, and
    // 50 is returned.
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
    std::function<double(const LevelRow&)> value;
    double top;  // the axis's ceiling; 0: from the data
};

// Each bot in a colour of its own, the perfect bot in the green its bars always had.
Color colourOf(const std::string& bot) {
    const std::pair<const char*, Color> colours[] = {{"perfect", Color::rgb(60, 160, 90)},
                                                     {"quick", Color::rgb(70, 110, 200)},
                                                     {"typical", Color::rgb(230, 150, 40)},
                                                     {"slow", Color::rgb(210, 80, 60)}};
    // The match is exact; bots with any other name share one grey and can't be told apart by
    // colour.
    for (const auto& [name, colour] : colours)
        if (bot == name) return colour;
    return Color::rgb(120, 120, 120);
}

// A stroke `width` pixels wide from `a` to `b`.
void addStroke(engine::DrawList& list, Vec2 a, Vec2 b, float width, Color colour) {
    const Vec2 along = b - a;
    const float length = std::hypot(along.x, along.y);
    // Two equal points have no direction, and dividing by the length below would give NaN corners.
    if (length <= 0) return;
    // Perpendicular to the stroke and half its width long: from (0,0) to (10,0) with width 4 it is
    // (0,2).
    const Vec2 side{-along.y / length * width / 2, along.x / length * width / 2};
    const Vec2 corners[4] = {a + side, b + side, b - side, a - side};
    // Must be taken before the push: the command finds its six vertices, two triangles sharing a
    // diagonal, by this index.
    const int first = int(list.vertices.size());
    for (int k : {0, 1, 2, 0, 2, 3})
        list.vertices.push_back({corners[k].x, corners[k].y, 0, 0, colour});
    engine::DrawCommand command;
    command.firstVertex = first;
    command.vertexCount = 6;
    list.commands.push_back(command);
}

}  // namespace

bool writeChart(const std::vector<BotRows>& bots, const std::string& title,
                const engine::Font* font, const std::string& path, std::string* error) {
    engine::DrawList list;
    list.clearColor = Color::rgb(250, 250, 247);
    const Color ink = Color::rgb(40, 40, 48), grid = Color::rgb(214, 214, 210);
    desktop::addText(list, font, title, {0, 2, kCanvasWidth, 40}, 30, TextAlign::MiddleCenter, ink);

    const Panel panels[] = {
        {"won (%)", [](const LevelRow& r) { return 100 * r.winRate(); }, 100},
        {"lives lost per play", [](const LevelRow& r) { return r.livesLost; }, 0},
        {"seconds per play", [](const LevelRow& r) { return r.seconds; }, 0},
    };
    const float left = 170, right = kCanvasWidth - 40, firstTop = 90, height = 260, gap = 70;
    // The first bot's rows set the columns for every bot. The conditional yields a temporary,
    // which this reference keeps alive until the function returns.
    const std::vector<LevelRow>& levels = bots.empty() ? std::vector<LevelRow>{} : bots[0].rows;
    // At least 1, so that an empty table doesn't divide by zero in the slot width.
    const std::size_t n = std::max<std::size_t>(levels.size(), 1);
    const float slot = (right - left) / float(n);
    for (std::size_t p = 0; p < std::size(panels); ++p) {
        const Panel& panel = panels[p];
        double top = panel.top;
        // One ceiling over all bots keeps their lines comparable. If every value is 0, roundUp
        // still gives 1, so the division by top below holds.
        if (top <= 0) {
            for (const BotRows& bot : bots)
                for (const LevelRow& r : bot.rows) top = std::max(top, panel.value(r));
            top = roundUp(top);
        }
        // y grows downwards: the second chart runs from 420 to its base at 680.
        const float y0 = firstTop + float(p) * (height + gap), base = y0 + height;
        for (int line = 0; line <= 4; ++line) {
            const float y = base - height * float(line) / 4;
            desktop::addRect(list, {left, y - 1, right - left, 2}, line ? grid : ink);
            desktop::addText(list, font, label(top * line / 4), {0, y - 20, left - 16, 40}, 24,
                             TextAlign::MiddleRight, ink);
        }
        desktop::addText(list, font, panel.name, {left, y0 - 44, right - left, 40}, 28,
                         TextAlign::MiddleLeft, ink);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // Past 25 levels only the first column and multiples of five are numbered, as the
            // labels are wider than their slots and would collide.
            const bool named = levels.size() <= 25 || levels[i].level % 5 == 0 || i == 0;
            if (named)
                desktop::addText(list, font, std::to_string(levels[i].level),
                                 {left + slot * float(i) - 20, base + 4, slot + 40, 30}, 22,
                                 TextAlign::MiddleCenter, ink);
        }
        // A line through each bot's levels, a dot on each level, the first bot on top.
        for (auto bot = bots.rbegin(); bot != bots.rend(); ++bot) {
            const Color colour = colourOf(bot->name);
            std::optional<Vec2> last;
            for (std::size_t i = 0; i < bot->rows.size(); ++i) {
                const float h =
                    float(std::clamp(panel.value(bot->rows[i]) / top, 0.0, 1.0)) * height;
                // Placed by row index, not level number, so bots line up only if their rows hold
                // the same levels in the same order.
                const Vec2 at{left + slot * (float(i) + 0.5f), base - h};
                if (last) addStroke(list, *last, at, 4, colour);
                desktop::addSquare(list, at, std::clamp(slot * 0.5f, 6.0f, 14.0f), 0, colour);
                last = at;
            }
        }
    }
    // Which colour is which bot, at the right of the first chart's name.
    float key = right;
    // Filled from the right edge leftwards in reverse, so the key reads in the order of `bots`.
    for (auto bot = bots.rbegin(); bot != bots.rend(); ++bot) {
        // An estimate of 16 pixels a character, not a measurement: "typical" gets 142.
        const float width = 30 + 16 * float(bot->name.size());
        key -= width;
        desktop::addSquare(list, {key + 10, 66}, 18, 0, colourOf(bot->name));
        desktop::addText(list, font, bot->name, {key + 26, 48, width - 26, 36}, 26,
                         TextAlign::MiddleLeft, ink);
    }
    desktop::addText(list, font, "level", {left, kCanvasHeight - 44, right - left, 40}, 26,
                     TextAlign::MiddleCenter, ink);
    return desktop::renderListToPng(list, font, path, error);
}

}  // namespace zv::difficulty
