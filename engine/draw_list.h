#pragma once
// What the engine hands a renderer each frame: textured, per-vertex-coloured
// triangles in canvas pixels (1920×1080, origin top left, y down), in drawing order.

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/sprite.h"

namespace zv::engine {

struct Vertex {
    float x, y;  // canvas pixels
    float u, v;  // 0..1 across the texture
    Color color;
};

// Texture 0 is plain white; kFontTexture is the glyph atlas of the font.
constexpr TextureId kFontTexture = 0xFFFFFFF0u;

struct DrawCommand {
    TextureId texture = 0;
    int firstVertex = 0;
    int vertexCount = 0;  // a multiple of 3
    bool clipped = false;
    Rect clip;  // canvas pixels, when clipped
};

struct DrawList {
    Color clearColor = Color::rgb(0, 0, 0);
    std::vector<Vertex> vertices;
    std::vector<DrawCommand> commands;
    void clear() {
        vertices.clear();
        commands.clear();
    }
};

}  // namespace zv::engine
