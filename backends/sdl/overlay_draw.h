#pragma once
// What the desktop window draws over the game by itself (the rewarded-video overlay,
// the clipboard notice): flat shapes and text appended to the frame's draw list.

#include <string_view>

#include "engine/draw_list.h"
#include "engine/font.h"
#include "platform/ui.h"

namespace zv::desktop {

void addRect(engine::DrawList& list, Rect area, Color color);
// A square of side `size` centred at `centre`, turned by `degrees`.
void addSquare(engine::DrawList& list, Vec2 centre, float size, float degrees, Color color);
void addText(engine::DrawList& list, const engine::Font* font, std::string_view text, Rect area,
             float size, TextAlign align, Color color);

}  // namespace zv::desktop
