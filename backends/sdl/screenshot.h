#pragma once
// Frames drawn off screen into PNG files, with no window and no display needed.

#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/font.h"

namespace zv::engine {
class Engine;
}

namespace zv::desktop {

// Draws the engine's current frame at 1920×1080 and writes it to `path`.
bool renderToPng(engine::Engine& engine, const std::string& path, std::string* error);
// Draws `list` on an output of `width` × `height` pixels into `rgb` (3 bytes a pixel, rows
// from the top).
bool renderListToPixels(const engine::DrawList& list, const engine::Font* font, int width,
                        int height, std::vector<unsigned char>& rgb, std::string* error);
// Draws `list` on an output of `width` × `height` pixels (the canvas letterboxed in it, as
// on a screen of that size) and writes it to `path`.
bool renderListToPng(const engine::DrawList& list, const engine::Font* font,
                     const std::string& path, std::string* error, int width = 1920,
                     int height = 1080);

}  // namespace zv::desktop
