// The glyph atlas: DejaVu Sans Bold (or any TrueType font) baked once with
// stb_truetype, then every text is laid out as quads that sample it.

#include "engine/font.h"

#include "engine/font_check.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zv::engine {
namespace {

// Glyphs are baked this many pixels to the em; smaller texts are filtered down,
// which keeps them smooth on the 1080-line canvas.
constexpr float kBakeEm = 64;
constexpr int kPadding = 2;

// Printable ASCII and Latin-1, then the punctuation our texts reach for.
constexpr int kFirstDirect = 32;
constexpr int kLastDirect = 255;
constexpr std::array<int, 9> kExtraCodepoints = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                                 0x201D, 0x2022, 0x2026, 0x20AC};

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

class BakedFont final : public Font {
  public:
    bool bake(std::vector<unsigned char> ttf, std::string* error);

    const TextureData& atlas() const override { return atlas_; }
    Vec2 measure(std::string_view text, float size) const override;
    void draw(DrawList& out, std::string_view text, Rect area, float size, TextAlign align,
              const Color corners[4]) const override;

  private:
    const stbtt_packedchar& glyph(int codepoint) const;
    float lineAdvance(std::string_view line, float k) const;

    TextureData atlas_;
    std::vector<stbtt_packedchar> direct_;  // kFirstDirect..kLastDirect
    std::vector<stbtt_packedchar> extra_;   // kExtraCodepoints, in order
    float ascent_ = 0, lineHeight_ = 0;     // baked pixels
};

bool BakedFont::bake(std::vector<unsigned char> ttf, std::string* error) {
    auto fail = [&](const char* message) {
        if (error) *error = message;
        return false;
    };
    stbtt_fontinfo info;
    std::string problem;
    if (!checkTrueType(ttf, &problem)) return fail(problem.c_str());
    int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset != 0 || !stbtt_InitFont(&info, ttf.data(), offset))
        return fail("not a TrueType font");

    float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeEm);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = ascent * scale;
    lineHeight_ = (ascent - descent + gap) * scale;

    direct_.assign(kLastDirect - kFirstDirect + 1, {});
    extra_.assign(kExtraCodepoints.size(), {});
    std::array<int, kExtraCodepoints.size()> extraCodes;
    std::copy(kExtraCodepoints.begin(), kExtraCodepoints.end(), extraCodes.begin());
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = STBTT_POINT_SIZE(kBakeEm);
    ranges[0].first_unicode_codepoint_in_range = kFirstDirect;
    ranges[0].num_chars = static_cast<int>(direct_.size());
    ranges[0].chardata_for_range = direct_.data();
    ranges[1].font_size = STBTT_POINT_SIZE(kBakeEm);
    ranges[1].array_of_unicode_codepoints = extraCodes.data();
    ranges[1].num_chars = static_cast<int>(extra_.size());
    ranges[1].chardata_for_range = extra_.data();

    // The smallest atlas the glyphs fit in.
    for (auto [w, h] : {std::pair{512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}}) {
        std::vector<unsigned char> coverage(std::size_t(w) * h);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, coverage.data(), w, h, 0, kPadding, nullptr)) continue;
        int packed = stbtt_PackFontRanges(&pack, ttf.data(), offset, ranges, 2);
        stbtt_PackEnd(&pack);
        if (!packed) continue;
        atlas_.name = "font";
        atlas_.width = w;
        atlas_.height = h;
        atlas_.smooth = true;
        atlas_.rgba.resize(coverage.size() * 4);
        for (std::size_t i = 0; i < coverage.size(); ++i) {
            atlas_.rgba[i * 4 + 0] = 255;
            atlas_.rgba[i * 4 + 1] = 255;
            atlas_.rgba[i * 4 + 2] = 255;
            atlas_.rgba[i * 4 + 3] = coverage[i];
        }
        return true;
    }
    return fail("the glyphs do not fit in a texture");
}

const stbtt_packedchar& BakedFont::glyph(int codepoint) const {
    if (codepoint >= kFirstDirect && codepoint <= kLastDirect)
        return direct_[codepoint - kFirstDirect];
    auto it = std::find(kExtraCodepoints.begin(), kExtraCodepoints.end(), codepoint);
    if (it != kExtraCodepoints.end()) return extra_[it - kExtraCodepoints.begin()];
    return direct_['?' - kFirstDirect];
}

float BakedFont::lineAdvance(std::string_view line, float k) const {
    float width = 0;
    for (std::size_t i = 0; i < line.size();) width += glyph(nextCodepoint(line, i)).xadvance;
    return width * k;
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
    float k = size / kBakeEm;
    float width = 0;
    int lines = 0;
    forEachLine(text, [&](std::string_view line, int) {
        width = std::max(width, lineAdvance(line, k));
        ++lines;
    });
    return {width, lines * lineHeight_ * k};
}

void BakedFont::draw(DrawList& out, std::string_view text, Rect area, float size, TextAlign align,
                     const Color corners[4]) const {
    if (text.empty() || size <= 0) return;
    const float k = size / kBakeEm;
    const int column = static_cast<int>(align) % 3;  // left, centre, right
    const int row = static_cast<int>(align) / 3;     // upper, middle, lower
    const float blockHeight = measure(text, size).y;
    float top = area.y;
    if (row == 1) top += (area.h - blockHeight) / 2;
    if (row == 2) top += area.h - blockHeight;

    // The four corners tint the glyphs by where they stand inside the area.
    auto tint = [&](float x, float y) {
        float s = area.w > 0 ? std::clamp((x - area.x) / area.w, 0.0f, 1.0f) : 0;
        float t = area.h > 0 ? std::clamp((y - area.y) / area.h, 0.0f, 1.0f) : 0;
        return mix(mix(corners[0], corners[1], s), mix(corners[3], corners[2], s), t);
    };
    const float invW = 1.0f / atlas_.width, invH = 1.0f / atlas_.height;
    const int first = static_cast<int>(out.vertices.size());

    forEachLine(text, [&](std::string_view line, int index) {
        float x = area.x;
        if (column == 1) x += (area.w - lineAdvance(line, k)) / 2;
        if (column == 2) x += area.w - lineAdvance(line, k);
        const float baseline = top + (index * lineHeight_ + ascent_) * k;
        for (std::size_t i = 0; i < line.size();) {
            const stbtt_packedchar& g = glyph(nextCodepoint(line, i));
            if (g.x1 > g.x0) {
                float x0 = x + g.xoff * k, x1 = x + g.xoff2 * k;
                float y0 = baseline + g.yoff * k, y1 = baseline + g.yoff2 * k;
                float u0 = g.x0 * invW, u1 = g.x1 * invW, v0 = g.y0 * invH, v1 = g.y1 * invH;
                Vertex tl{x0, y0, u0, v0, tint(x0, y0)}, tr{x1, y0, u1, v0, tint(x1, y0)};
                Vertex br{x1, y1, u1, v1, tint(x1, y1)}, bl{x0, y1, u0, v1, tint(x0, y1)};
                out.vertices.insert(out.vertices.end(), {tl, tr, br, tl, br, bl});
            }
            x += g.xadvance * k;
        }
    });

    const int count = static_cast<int>(out.vertices.size()) - first;
    if (count > 0) {
        DrawCommand command;
        command.texture = kFontTexture;
        command.firstVertex = first;
        command.vertexCount = count;
        out.commands.push_back(command);
    }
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
