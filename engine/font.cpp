// Text from DejaVu Sans Bold (or any TrueType font) through stb_truetype: every glyph is
// rasterised at the pixel size it is drawn at, the first time it is drawn at that size,
// into pages of glyphs that the texts' quads sample.

#include "engine/font.h"

#include "engine/font_check.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace zv::engine {
namespace {

// Glyph pages: new glyphs are packed in rows, a page after another; past the budget the
// pages are emptied between two frames and filled again with what is still drawn. A menu's
// text fills about one page of 512² at 720p: a larger page would mostly hold nothing, twice
// over (here and in the GL driver's copy).
constexpr int kPageSize = 512;
constexpr int kPadding = 1;
constexpr std::size_t kPageBudget = 24;
// Glyphs bigger than this are rasterised at this size and magnified: a page must hold a few.
constexpr int kLargestRaster = 420;

// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes read as '?'.
int nextCodepoint(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    int cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The pixel size a glyph is rasterised at: exact for small text, where a pixel shows, and
// in steps of a few per cent above, so that a growing text does not fill page after page.
int rasterSize(float pixels) {
    if (pixels <= 48) return std::max(1, static_cast<int>(std::lround(pixels)));
    if (pixels <= 128) return 2 * static_cast<int>(std::lround(pixels / 2));
    return std::min(kLargestRaster, 4 * static_cast<int>(std::lround(pixels / 4)));
}

class BakedFont final : public Font {
  public:
    bool bake(std::vector<unsigned char> ttf, std::string* error);

    void addFallback(std::string path, std::function<void(const std::string&)> report) override {
        fallbacks_.push_back({std::move(path), std::move(report)});
    }
    void setOutputScale(float scale) const override {
        outputScale_ = std::isfinite(scale) && scale > 0 ? scale : 1;
    }
    int pageCount() const override { return static_cast<int>(pages_.size()); }
    const TextureData* page(int index) const override {
        return index >= 0 && index < pageCount() ? &pages_[index] : nullptr;
    }
    void beginFrame() const override;
    Vec2 measure(std::string_view text, float size) const override;
    void draw(DrawList& out, std::string_view text, Rect area, float size, TextAlign align,
              const Color corners[4]) const override;

  private:
    struct Metrics {
        int face = 0;  // 0: this font; then its fallbacks, in the order they were read
        int glyph = 0;
        int advance = 0;  // the face's units
    };
    struct Face {
        std::vector<unsigned char> ttf;
        stbtt_fontinfo info{};
        float emScale = 0;  // font units to em
    };
    struct Fallback {
        std::string path;
        std::function<void(const std::string&)> report;
    };
    struct Raster {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;  // in the page
        int left = 0, top = 0;           // from the pen on the baseline, y down
    };
    const Metrics& metrics(int codepoint) const;
    const Raster& raster(int face, int glyph, int pixels) const;
    bool readFallbacks() const;
    bool place(int w, int h, int& page, int& x, int& y) const;
    float lineAdvance(std::string_view line, float size) const;

    std::vector<unsigned char> ttf_;
    stbtt_fontinfo info_{};
    float emScale_ = 0;  // font units to em
    std::vector<Fallback> fallbacks_;
    mutable bool fallbacksRead_ = false;
    mutable std::vector<std::unique_ptr<Face>> faces_;  // the fallbacks read
    float ascent_ = 0, lineHeight_ = 0;                 // in em
    mutable float outputScale_ = 1;
    mutable std::unordered_map<int, Metrics> metrics_;
    mutable std::unordered_map<std::uint64_t, Raster> rasters_;
    mutable std::vector<TextureData> pages_;
    mutable int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;  // packing the last page
    mutable std::vector<unsigned char> scratch_;
};

bool BakedFont::bake(std::vector<unsigned char> ttf, std::string* error) {
    ttf_ = std::move(ttf);
    std::string problem;
    if (!checkTrueType(ttf_, &problem)) {
        if (error) *error = problem;
        return false;
    }
    int offset = stbtt_GetFontOffsetForIndex(ttf_.data(), 0);
    if (offset != 0 || !stbtt_InitFont(&info_, ttf_.data(), offset)) {
        if (error) *error = "not a TrueType font";
        return false;
    }
    emScale_ = stbtt_ScaleForMappingEmToPixels(&info_, 1);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
    ascent_ = ascent * emScale_;
    lineHeight_ = (ascent - descent + gap) * emScale_;
    return true;
}

bool BakedFont::readFallbacks() const {
    if (fallbacksRead_) return !faces_.empty();
    fallbacksRead_ = true;
    for (const Fallback& f : fallbacks_) {
        std::string why;
        std::unique_ptr<Font> read = Font::fromFile(f.path, &why);
        if (!read) {
            if (f.report) f.report(why + "; what it would draw reads as '?'");
            continue;
        }
        auto& baked = static_cast<BakedFont&>(*read);
        auto face = std::make_unique<Face>();
        face->ttf = std::move(baked.ttf_);
        // The record points into the bytes, which the vector's move leaves where they are.
        face->info = baked.info_;
        face->emScale = baked.emScale_;
        faces_.push_back(std::move(face));
    }
    return !faces_.empty();
}

const BakedFont::Metrics& BakedFont::metrics(int codepoint) const {
    auto it = metrics_.find(codepoint);
    if (it != metrics_.end()) return it->second;
    Metrics m;
    m.glyph = stbtt_FindGlyphIndex(&info_, codepoint);
    if (m.glyph == 0 && codepoint != '?' && !fallbacks_.empty() && readFallbacks()) {
        for (std::size_t f = 0; f < faces_.size() && m.glyph == 0; ++f) {
            m.glyph = stbtt_FindGlyphIndex(&faces_[f]->info, codepoint);
            if (m.glyph != 0) m.face = int(f) + 1;
        }
    }
    // What the fonts lack reads as '?', never as an empty box.
    if (m.glyph == 0 && codepoint != '?') return metrics_[codepoint] = metrics('?');
    int bearing = 0;
    stbtt_GetGlyphHMetrics(m.face == 0 ? &info_ : &faces_[m.face - 1]->info, m.glyph, &m.advance,
                           &bearing);
    return metrics_[codepoint] = m;
}

bool BakedFont::place(int w, int h, int& page, int& x, int& y) const {
    if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) return false;
    if (!pages_.empty() && shelfX_ + w + kPadding > kPageSize) {
        shelfX_ = kPadding;
        shelfY_ += shelfHeight_ + kPadding;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + kPadding > kPageSize) {
        TextureData fresh;
        fresh.name = "font page " + std::to_string(pages_.size());
        fresh.width = fresh.height = kPageSize;
        fresh.smooth = true;
        fresh.rgba.assign(std::size_t(kPageSize) * kPageSize * 4, 0);
        for (std::size_t i = 0; i < fresh.rgba.size(); i += 4)
            fresh.rgba[i] = fresh.rgba[i + 1] = fresh.rgba[i + 2] = 255;
        pages_.push_back(std::move(fresh));
        shelfX_ = shelfY_ = kPadding;
        shelfHeight_ = 0;
    }
    page = pageCount() - 1;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const BakedFont::Raster& BakedFont::raster(int face, int glyph, int pixels) const {
    // Glyph numbers are below 65536, the faces few.
    const std::uint64_t key = std::uint64_t(std::uint32_t(face) << 24 | std::uint32_t(glyph))
                                  << 32 |
                              std::uint32_t(pixels);
    auto it = rasters_.find(key);
    if (it != rasters_.end()) return it->second;
    const stbtt_fontinfo* info = face == 0 ? &info_ : &faces_[face - 1]->info;
    Raster r;
    const float scale = stbtt_ScaleForMappingEmToPixels(info, float(pixels));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    r.left = x0;
    r.top = y0;
    r.w = x1 - x0;
    r.h = y1 - y0;
    if (r.w > 0 && r.h > 0 && place(r.w, r.h, r.page, r.x, r.y)) {
        scratch_.assign(std::size_t(r.w) * r.h, 0);
        stbtt_MakeGlyphBitmap(info, scratch_.data(), r.w, r.h, r.w, scale, scale, glyph);
        TextureData& page = pages_[r.page];
        for (int row = 0; row < r.h; ++row)
            for (int col = 0; col < r.w; ++col)
                page.rgba[(std::size_t(r.y + row) * kPageSize + r.x + col) * 4 + 3] =
                    scratch_[std::size_t(row) * r.w + col];
        ++page.revision;
    } else {
        r.page = -1;
    }
    return rasters_[key] = r;
}

void BakedFont::beginFrame() const {
    if (pages_.size() <= kPageBudget) return;
    // The renderer sees new pixels under the same page ids by their revision.
    std::uint32_t next = 0;
    for (const TextureData& p : pages_) next = std::max(next, p.revision + 1);
    pages_.resize(1);
    std::fill(pages_[0].rgba.begin(), pages_[0].rgba.end(), 0);
    for (std::size_t i = 0; i < pages_[0].rgba.size(); i += 4)
        pages_[0].rgba[i] = pages_[0].rgba[i + 1] = pages_[0].rgba[i + 2] = 255;
    pages_[0].revision = next;
    rasters_.clear();
    shelfX_ = shelfY_ = kPadding;
    shelfHeight_ = 0;
}

float BakedFont::lineAdvance(std::string_view line, float size) const {
    // Summed in each face's own units, so that a line of this font alone measures as it did
    // before fallbacks.
    int units = 0;
    float fallbackEm = 0;
    for (std::size_t i = 0; i < line.size();) {
        const Metrics& m = metrics(nextCodepoint(line, i));
        if (m.face == 0)
            units += m.advance;
        else
            fallbackEm += m.advance * faces_[m.face - 1]->emScale;
    }
    return units * emScale_ * size + fallbackEm * size;
}

template <class Visit>
void forEachLine(std::string_view text, Visit visit) {
    std::size_t start = 0;
    for (int index = 0;; ++index) {
        std::size_t end = text.find('\n', start);
        visit(text.substr(start, end == std::string_view::npos ? end : end - start), index);
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

Vec2 BakedFont::measure(std::string_view text, float size) const {
    float width = 0;
    int lines = 0;
    forEachLine(text, [&](std::string_view line, int) {
        width = std::max(width, lineAdvance(line, size));
        ++lines;
    });
    return {width, lines * lineHeight_ * size};
}

void BakedFont::draw(DrawList& out, std::string_view text, Rect area, float size, TextAlign align,
                     const Color corners[4]) const {
    if (text.empty() || !(size > 0) || !std::isfinite(size)) return;
    const float s = outputScale_;
    // Glyphs are rasterised for the pixels they cover and land on whole output pixels.
    const int pixels = rasterSize(size * s);
    auto snap = [s](float v) { return std::round(v * s) / s; };
    const int column = static_cast<int>(align) % 3;  // left, centre, right
    const int row = static_cast<int>(align) / 3;     // upper, middle, lower
    const float blockHeight = measure(text, size).y;
    float top = area.y;
    if (row == 1) top += (area.h - blockHeight) / 2;
    if (row == 2) top += area.h - blockHeight;

    // The four corners tint the glyphs by where they stand inside the area.
    auto tint = [&](float x, float y) {
        float u = area.w > 0 ? std::clamp((x - area.x) / area.w, 0.0f, 1.0f) : 0;
        float t = area.h > 0 ? std::clamp((y - area.y) / area.h, 0.0f, 1.0f) : 0;
        return mix(mix(corners[0], corners[1], u), mix(corners[3], corners[2], u), t);
    };
    const float inv = 1.0f / kPageSize;
    int page = -1;
    auto emit = [&](int onPage) {
        if (page == onPage && !out.commands.empty()) return;
        DrawCommand command;
        command.texture = fontPage(onPage);
        command.firstVertex = static_cast<int>(out.vertices.size());
        out.commands.push_back(command);
        page = onPage;
    };

    forEachLine(text, [&](std::string_view line, int index) {
        float x = area.x;
        if (column == 1) x += (area.w - lineAdvance(line, size)) / 2;
        if (column == 2) x += area.w - lineAdvance(line, size);
        const float baseline = snap(top + (index * lineHeight_ + ascent_) * size);
        for (std::size_t i = 0; i < line.size();) {
            const Metrics& m = metrics(nextCodepoint(line, i));
            // A glyph too big for a page (a wide sign in huge text) is rasterised smaller
            // and magnified.
            int drawnAt = pixels;
            const Raster* found = &raster(m.face, m.glyph, drawnAt);
            while (found->page < 0 && found->w > 0 && found->h > 0 && drawnAt > 1) {
                drawnAt /= 2;
                found = &raster(m.face, m.glyph, drawnAt);
            }
            const Raster& r = *found;
            if (r.page >= 0) {
                const float kr = size / float(drawnAt);
                const float x0 = snap(x + r.left * kr), y0 = baseline + r.top * kr;
                const float x1 = x0 + r.w * kr, y1 = y0 + r.h * kr;
                const float u0 = r.x * inv, u1 = (r.x + r.w) * inv;
                const float v0 = r.y * inv, v1 = (r.y + r.h) * inv;
                Vertex tl{x0, y0, u0, v0, tint(x0, y0)}, tr{x1, y0, u1, v0, tint(x1, y0)};
                Vertex br{x1, y1, u1, v1, tint(x1, y1)}, bl{x0, y1, u0, v1, tint(x0, y1)};
                emit(r.page);
                out.vertices.insert(out.vertices.end(), {tl, tr, br, tl, br, bl});
                out.commands.back().vertexCount += 6;
            }
            x += m.advance * (m.face == 0 ? emScale_ : faces_[m.face - 1]->emScale) * size;
        }
    });
}

}  // namespace

std::unique_ptr<Font> Font::fromFile(const std::string& path, std::string* error) {
    // Only a regular file: a directory read as a stream throws instead of failing.
    std::vector<unsigned char> bytes;
    std::error_code ec;
    // Fonts are a few megabytes at most; a larger file is not read into memory.
    constexpr std::uintmax_t kMaxFontBytes = 64 << 20;
    if (std::filesystem::is_regular_file(path, ec) &&
        std::filesystem::file_size(path, ec) <= kMaxFontBytes) {
        try {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad()) bytes.clear();
        } catch (const std::ios_base::failure&) {
            bytes.clear();
        }
    }
    if (bytes.empty()) {
        if (error) *error = "cannot read the font file " + path;
        return nullptr;
    }
    std::string why;
    auto font = fromMemory(std::move(bytes), &why);
    if (!font && error) *error = "cannot use the font file " + path + ": " + why;
    return font;
}

std::unique_ptr<Font> Font::fromMemory(std::vector<unsigned char> ttf, std::string* error) {
    auto font = std::make_unique<BakedFont>();
    if (!font->bake(std::move(ttf), error)) return nullptr;
    return font;
}

}  // namespace zv::engine
