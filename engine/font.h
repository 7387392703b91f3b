#pragma once
// A glyph atlas baked from a TrueType font, and text laid out into the draw list.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_list.h"
#include "engine/resources.h"
#include "platform/ui.h"

namespace zv::engine {

class Font {
  public:
    virtual ~Font() = default;
    // Bakes the atlas; null with a message in `error` when the file cannot be read or parsed.
    static std::unique_ptr<Font> fromFile(const std::string& path, std::string* error);
    static std::unique_ptr<Font> fromMemory(std::vector<unsigned char> ttf, std::string* error);
    // The atlas as white pixels whose alpha is the glyph coverage.
    virtual const TextureData& atlas() const = 0;
    // Width and height of `text` at `size` canvas units ("\n" breaks lines).
    virtual Vec2 measure(std::string_view text, float size) const = 0;
    // Appends the glyph quads of `text` to `out` (texture kFontTexture), aligned in `area`
    // (canvas pixels, y down). `corners` (top-left, top-right, bottom-right, bottom-left)
    // tint the glyphs across the area.
    virtual void draw(DrawList& out, std::string_view text, Rect area, float size, TextAlign align,
                      const Color corners[4]) const = 0;
};

}  // namespace zv::engine
