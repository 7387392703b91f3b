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

// Texture 0 is plain white; from kFontTexture on, the ids are the font's glyph pages.
constexpr TextureId kFontTexture = 0xFFFF0000u;
constexpr TextureId fontPage(int index) {
    return kFontTexture + static_cast<TextureId>(index);
}
constexpr bool isFontPage(TextureId id) {
    return id >= kFontTexture;
}

struct DrawCommand {
    TextureId texture = 0;
    int firstVertex = 0;
    int vertexCount = 0;  // a multiple of 3
    bool clipped = false;
    Rect clip;  // canvas pixels, when clipped
};

struct DrawList {
    Color clearColor = Color::rgb(0, 0, 0);
    // What of the canvas the screen shows (canvas pixels): the 16:9 view, and more of the
    // canvas around it on a screen of another shape.
    Rect shown{0, 0, 1920, 1080};
    std::vector<Vertex> vertices;
    std::vector<DrawCommand> commands;
    void clear() {
        vertices.clear();
        commands.clear();
    }
};

}  // namespace zv::engine
