#pragma once
// Frames drawn off screen into PNG files, with no window and no display needed.

#include <string>

#include "engine/draw_list.h"
#include "engine/font.h"

namespace zv::engine {
class Engine;
}

namespace zv::desktop {

// Draws the engine's current frame at 1920×1080 and writes it to `path`.
bool renderToPng(engine::Engine& engine, const std::string& path, std::string* error);
// Draws `list` at 1920×1080 and writes it to `path`.
bool renderListToPng(const engine::DrawList& list, const engine::Font* font,
                     const std::string& path, std::string* error);

}  // namespace zv::desktop
