/*
 * Turns rectangles and rotated squares into two triangles each, appended with a draw command of
 * their own, and passes text on to the font. The list is only added to, so the order of calls is
 * the order of the layers.
 */
#include "backends/sdl/overlay_draw.h"

#include <cmath>
#include <numbers>

namespace zv::desktop {
namespace {

void addQuad(engine::DrawList& list, const Vec2 (&corners)[4], Color color) {
    // Taken before the insert, while the size is still the index of the first new vertex.
    const int first = static_cast<int>(list.vertices.size());
    auto vertex = [&](int k) { return engine::Vertex{corners[k].x, corners[k].y, 0, 0, color}; };
    // The renderer recognises a quad by this order, with corners 0 and 2 repeated.
    list.vertices.insert(list.vertices.end(),
                         {vertex(0), vertex(1), vertex(2), vertex(0), vertex(2), vertex(3)});
    engine::DrawCommand command;
    command.firstVertex = first;
    command.vertexCount = 6;
    list.commands.push_back(command);
}

}  // namespace

void addRect(engine::DrawList& list, Rect area, Color color) {
    const Vec2 corners[4] = {{area.x, area.y},
                             {area.x + area.w, area.y},
                             {area.x + area.w, area.y + area.h},
                             {area.x, area.y + area.h}};
    addQuad(list, corners, color);
}

void addSquare(engine::DrawList& list, Vec2 centre, float size, float degrees, Color color) {
    const float turn = degrees * std::numbers::pi_v<float> / 180.0f;
    // Half the side along each turned axis. Size 34 at 0 degrees gives c = 17, s = 0 and a first
    // corner at (-17, -17) from the centre; at 90 degrees that corner is at (17, -17).
    const float c = std::cos(turn) * size / 2, s = std::sin(turn) * size / 2;
    const Vec2 corners[4] = {centre + Vec2{-c + s, -s - c}, centre + Vec2{c + s, s - c},
                             centre + Vec2{c - s, s + c}, centre + Vec2{-c - s, -s + c}};
    addQuad(list, corners, color);
}

void addText(engine::DrawList& list, const engine::Font* font, std::string_view text, Rect area,
             float size, TextAlign align, Color color) {
    if (!font) return;
    const Color corners[4] = {color, color, color, color};
    font->draw(list, text, area, size, align, corners);
}

}  // namespace zv::desktop
