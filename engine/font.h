#pragma once
// Glyphs rasterised from a TrueType font at the size they are drawn, and text laid out
// into the draw list.

#include <functional>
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
    // Reads the font; null with a message in `error` when the file cannot be read or parsed.
    static std::unique_ptr<Font> fromFile(const std::string& path, std::string* error);
    static std::unique_ptr<Font> fromMemory(std::vector<unsigned char> ttf, std::string* error);
    // A font to take the glyphs this one lacks from (Japanese, which DejaVu has none of), read
    // the first time a text needs one; glyphs that neither has read as '?'. What goes wrong
    // with it is said once, through `report`.
    virtual void addFallback(std::string path, std::function<void(const std::string&)> report) = 0;
    // How many output pixels one canvas pixel covers on the screen being drawn (1 on a
    // 1920×1080 screen); glyphs are rasterised for that many pixels to the canvas unit.
    virtual void setOutputScale(float outputPixelsPerCanvasPixel) const = 0;
    // The glyph pages drawn so far: white pixels whose alpha is the glyph coverage. Page i
    // is the texture fontPage(i); a page grows as new glyphs are drawn (its `revision` says
    // when), and between frames the pages may be emptied to start afresh.
    virtual int pageCount() const = 0;
    virtual const TextureData* page(int index) const = 0;
    // Starts a frame: forgets every glyph when the pages have grown past their budget.
    virtual void beginFrame() const = 0;
    // Width and height of `text` at `size` canvas units ("\n" breaks lines).
    virtual Vec2 measure(std::string_view text, float size) const = 0;
    // Appends the glyph quads of `text` to `out` (font page textures), aligned in `area`
    // (canvas pixels, y down). `corners` (top-left, top-right, bottom-right, bottom-left)
    // tint the glyphs across the area.
    virtual void draw(DrawList& out, std::string_view text, Rect area, float size, TextAlign align,
                      const Color corners[4]) const = 0;
};

}  // namespace zv::engine
