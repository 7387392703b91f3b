/*
 * Walks the raw bytes of a font step by step and stops at the first broken rule, handing its
 * reason to the caller. The table directory comes first, because the later steps read through the
 * tables it finds. The header then gives the width of the glyph locations, and the glyph count
 * bounds the metrics, the character map and the outlines. Composite glyphs are followed
 * recursively, and the depth of each finished glyph is kept so that a part shared by many is
 * walked once.
 */
#include "engine/font_check.h"

#include <cstdint>
#include <optional>

namespace zv::engine {

namespace {

// Composites deeper than this are refused: real fonts nest one or two levels.
constexpr int kMaxCompositeDepth = 8;

// A byte range of the file, with the offset counted from the file's start. directory() stores one
// only after has() has confirmed that it fits.
struct Table {
    std::size_t offset = 0, length = 0;
};

// Holds the bytes by reference, so they must stay alive and unchanged during the run. Values found
// by one step, such as glyphCount_, are carried to the next in the fields.
class Checker {
  public:
    explicit Checker(const std::vector<unsigned char>& ttf) : ttf_(ttf) {}

    bool run(std::string* why) {
        why_ = why;
        // The order matters: directory() fills the optionals that the others dereference, head()
        // sets longLocations_ for glyphs(), and maxp() sets glyphCount_ before hhea(), cmap() and
        // glyphs() compare against it.
        return directory() && head() && maxp() && hhea() && cmap() && glyphs();
    }

  private:
    // Returns false so that a check can end in one statement; with a null why_ the reason is
    // dropped.
    bool fail(const char* reason) {
        if (why_) *why_ = reason;
        return false;
    }
    bool has(std::size_t at, std::size_t bytes) const {
        // Subtracting after the first test avoids at + bytes, which could wrap. In a 100-byte file
        // has(96, 4) holds, while has(97, 4) fails because only 3 bytes are left.
        return at <= ttf_.size() && bytes <= ttf_.size() - at;
    }
    // These readers take big-endian values at absolute file offsets without a bounds check, so
    // has() or a length test must come first. The bytes 0x01 0x02 read as 258.
    std::uint32_t u8(std::size_t at) const { return ttf_[at]; }
    std::uint32_t u16(std::size_t at) const { return u8(at) << 8 | u8(at + 1); }
    std::uint32_t u32(std::size_t at) const { return u16(at) << 16 | u16(at + 2); }
    // Narrowing to 16 bits turns the top bit into a sign: 0xffff becomes -1, a contour count that
    // marks a composite glyph.
    std::int32_t s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }

    bool directory() {
        if (!has(0, 12)) return fail("too short for a font");
        const std::uint32_t version = u32(0);
        if (version != 0x00010000 && version != 0x74727565)  // 1.0 or 'true'
            return fail("not a TrueType font");
        const std::size_t tables = u16(4);
        // The header takes 12 bytes and each entry 16, so a directory of 10 tables ends at byte
        // 172.
        if (!has(12, 16 * tables)) return fail("its table directory is cut short");
        for (std::size_t i = 0; i < tables; ++i) {
            const std::size_t entry = 12 + 16 * i;
            Table t{u32(entry + 8), u32(entry + 12)};
            if (!has(t.offset, t.length)) return fail("a table lies outside the file");
            const std::uint32_t tag = u32(entry);
            // The tag is compared as a number built from the four letters. If a tag occurs twice
            // the first entry stays, which is also the one the parser finds.
            for (auto& [name, slot] : {std::pair{"cmap", &cmap_},
                                       {"head", &head_},
                                       {"hhea", &hhea_},
                                       {"hmtx", &hmtx_},
                                       {"loca", &loca_},
                                       {"glyf", &glyf_},
                                       {"maxp", &maxp_}})
                if (tag == (std::uint32_t(name[0]) << 24 | std::uint32_t(name[1]) << 16 |
                            std::uint32_t(name[2]) << 8 | std::uint32_t(name[3])) &&
                    !slot->has_value())
                    *slot = t;
        }
        if (!cmap_ || !head_ || !hhea_ || !hmtx_ || !maxp_)
            return fail("a table every font needs is missing");
        if (!loca_ || !glyf_) return fail("it has no TrueType outlines");
        return true;
    }

    bool head() {
        // This length covers the fields read below, at 18 and 50 bytes into the table.
        if (head_->length < 54) return fail("its header table is cut short");
        const std::uint32_t unitsPerEm = u16(head_->offset + 18);
        if (unitsPerEm < 16 || unitsPerEm > 16384) return fail("its em size is not usable");
        longLocations_ = u16(head_->offset + 50);
        if (longLocations_ > 1) return fail("its glyph location format is unknown");
        return true;
    }

    bool maxp() {
        if (maxp_->length < 6) return fail("its glyph count table is cut short");
        glyphCount_ = u16(maxp_->offset + 4);
        if (glyphCount_ == 0) return fail("it has no glyphs");
        return true;
    }

    bool hhea() {
        if (hhea_->length < 36) return fail("its horizontal header is cut short");
        const std::size_t longMetrics = u16(hhea_->offset + 34);
        if (longMetrics == 0) return fail("it has no horizontal metrics");
        // The first longMetrics glyphs take 4 bytes each and the remaining ones 2. For 100 glyphs
        // with 60 long metrics that is 240 + 80 = 320 bytes.
        std::size_t bytes = 4 * longMetrics;
        if (glyphCount_ > longMetrics) bytes += 2 * (glyphCount_ - longMetrics);
        if (hmtx_->length < bytes) return fail("its horizontal metrics are cut short");
        return true;
    }

    // The character map the parser picks (the last Unicode or Windows BMP / full one)
    // is one of the formats it reads, and each lookup it can make stays inside the file.
    bool cmap() {
        const std::size_t base = cmap_->offset;
        if (cmap_->length < 4) return fail("its character map is cut short");
        const std::size_t records = u16(base + 2);
        if (!has(base + 4, 8 * records)) return fail("its character map is cut short");
        std::optional<std::size_t> picked;
        for (std::size_t i = 0; i < records; ++i) {
            const std::size_t record = base + 4 + 8 * i;
            const std::uint32_t platform = u16(record), encoding = u16(record + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                picked = base + std::size_t(u32(record + 4));
        }
        if (!picked || *picked == 0) return fail("it has no Unicode character map");
        return subtable(*picked);
    }

    // A glyph number that a character maps to is looked up in the metrics and
    // outlines without a further check: every one must be a glyph of the font.
    bool subtable(std::size_t at) {
        auto bad = [&] { return fail("its character map points outside the file"); };
        auto beyond = [&] { return fail("its character map names a glyph that is not there"); };
        if (!has(at, 2)) return bad();
        switch (u16(at)) {
            case 0:
                if (!has(at, 6 + 256)) return bad();
                for (std::size_t c = 0; c < 256; ++c)
                    if (u8(at + 6 + c) >= glyphCount_) return beyond();
                return true;
            case 6: {
                if (!has(at, 10)) return bad();
                const std::size_t count = u16(at + 8);
                if (!has(at + 10, 2 * count)) return bad();
                for (std::size_t c = 0; c < count; ++c)
                    if (u16(at + 10 + 2 * c) >= glyphCount_) return beyond();
                return true;
            }
            case 12:
            case 13: {
                if (!has(at, 16)) return bad();
                const std::size_t groups = u32(at + 12);
                // The count is bounded by the file size before it is multiplied, so that 12 *
                // groups cannot wrap where std::size_t has 32 bits.
                if (groups > ttf_.size() / 12 || !has(at + 16, 12 * groups)) return bad();
                const bool ranges = u16(at) == 12;
                for (std::size_t g = 0; g < groups; ++g) {
                    const std::size_t group = at + 16 + 12 * g;
                    const std::uint64_t first = u32(group), last = u32(group + 4);
                    const std::uint64_t glyph = u32(group + 8);
                    // An empty group matches no character, and last - first would wrap below zero.
                    if (first > last) continue;
                    // Format 12 numbers its glyphs consecutively, so testing the highest is
                    // enough; format 13 gives one glyph to the whole group. For characters 65 to
                    // 90 and glyph 10, the tested number is 35 in format 12 and 10 in format 13.
                    // The 64-bit sum cannot wrap.
                    if (glyph + (ranges ? last - first : 0) >= glyphCount_) return beyond();
                }
                return true;
            }
            case 4:
                return format4(at);
            default:
                return fail("its character map has a format that is not read");
        }
    }

    bool format4(std::size_t at) {
        auto bad = [&] { return fail("its character map points outside the file"); };
        if (!has(at, 14)) return bad();
        // The header stores twice the segment count. Four arrays of 2 bytes per segment follow the
        // 14-byte header, with a 2-byte gap after the first, hence 8 * segments + 2.
        const std::size_t segments = u16(at + 6) / 2;
        if (segments == 0 || !has(at + 14, 8 * segments + 2)) return bad();
        // The parser's binary search steps by the header's own numbers: they must be the
        // ones the segment count gives.
        std::size_t power = 1, log = 0;
        while (power * 2 <= segments) power *= 2, ++log;
        // With 39 segments, power is 32 and log is 5, so the header must hold 64, 5 and 78 - 64 =
        // 14.
        if (u16(at + 8) != 2 * power || u16(at + 10) != log ||
            u16(at + 12) != 2 * segments - 2 * power)
            return fail("its character map's search header does not match its segments");
        const std::size_t ends = at + 14, starts = ends + 2 * segments + 2;
        const std::size_t deltas = starts + 2 * segments, rangeOffsets = deltas + 2 * segments;
        for (std::size_t s = 0; s < segments; ++s) {
            const std::uint32_t end = u16(ends + 2 * s), start = u16(starts + 2 * s);
            const std::uint32_t delta = u16(deltas + 2 * s);
            const std::size_t rangeOffset = u16(rangeOffsets + 2 * s);
            if (start > end) continue;
            const std::size_t codes = std::size_t(end - start) + 1;
            // A range offset counts from its own slot in the array, not from the start of the
            // subtable.
            const std::size_t table = rangeOffsets + 2 * s + rangeOffset;
            if (rangeOffset != 0 && !has(table, 2 * codes)) return bad();
            for (std::size_t c = 0; c < codes; ++c) {
                // The delta is added modulo 65536, which lets it act as a negative number:
                // character 65 with delta 65475 gives 65540, which wraps to glyph 4.
                const std::uint32_t glyph = rangeOffset == 0
                                                ? (start + std::uint32_t(c) + delta) & 0xffff
                                                : u16(table + 2 * c);
                if (glyph >= glyphCount_)
                    return fail("its character map names a glyph that is not there");
            }
        }
        return true;
    }

    // Gives the glyph's first byte and the one past its last as file offsets, or nothing when they
    // are reversed or pass the table's end. glyphs() must have checked the length of the location
    // table first.
    std::optional<std::pair<std::size_t, std::size_t>> glyphRange(std::size_t glyph) const {
        const std::size_t entry = longLocations_ ? 4 : 2;
        auto location = [&](std::size_t i) {
            const std::size_t at = loca_->offset + entry * i;
            // Short locations are stored halved: a stored 150 means byte 300.
            return longLocations_ ? std::size_t(u32(at)) : 2 * std::size_t(u16(at));
        };
        const std::size_t from = location(glyph), to = location(glyph + 1);
        if (from > to || to > glyf_->length) return std::nullopt;
        return std::pair{glyf_->offset + from, glyf_->offset + to};
    }

    bool glyphs() {
        const std::size_t entry = longLocations_ ? 4 : 2;
        // One entry more than there are glyphs is needed, since a glyph ends where the next one
        // starts.
        if (loca_->length / entry < std::size_t(glyphCount_) + 1)
            return fail("its glyph locations are cut short");
        depth_.assign(glyphCount_, kUnchecked);
        for (std::size_t g = 0; g < glyphCount_; ++g)
            if (!glyph(g, 0)) return false;
        return true;
    }

    // States in depth_ before a result is known. Values from 0 up are finished: 0 for an empty or
    // simple glyph, otherwise the levels of parts below it.
    static constexpr int kUnchecked = -1, kChecking = -2;

    // Checks glyph `g` and the glyphs it is made of; its depth is remembered.
    bool glyph(std::size_t g, int level) {
        // Meeting a glyph still being checked means the recursion has come back to one of its own
        // ancestors.
        if (depth_[g] == kChecking) return fail("a composite glyph contains itself");
        // A finished glyph may now be reached from deeper down, so its remembered depth is added
        // to the level: depth 3 at level 6 makes 9 and is refused.
        if (depth_[g] >= 0)
            return level + depth_[g] <= kMaxCompositeDepth ||
                   fail("its composite glyphs nest too deep");
        auto range = glyphRange(g);
        if (!range) return fail("a glyph lies outside its table");
        auto [from, to] = *range;
        // Equal locations mean a glyph without an outline, such as a space, so there is no header
        // to read.
        if (from == to) {
            depth_[g] = 0;
            return true;
        }
        if (to - from < 10) return fail("a glyph is cut short");
        // Its box sizes the glyph's place in the atlas: one turned inside out sends the
        // packer walking off its list.
        if (s16(from + 2) > s16(from + 6) || s16(from + 4) > s16(from + 8))
            return fail("a glyph's box is inside out");
        const std::int32_t contours = s16(from);
        if (contours >= 0) {
            if (!simple(from, to, std::size_t(contours)))
                return fail("a glyph's outline is cut short");
            depth_[g] = 0;
            return true;
        }
        // Only composites are stopped here; a simple glyph may still sit at level 8, the same
        // limit the remembered depths give.
        if (level >= kMaxCompositeDepth) return fail("its composite glyphs nest too deep");
        depth_[g] = kChecking;
        int deepest = 0;
        std::size_t at = from + 10;
        for (bool more = true; more;) {
            if (at + 4 > to) return fail("a composite glyph is cut short");
            const std::uint32_t flags = u16(at), part = u16(at + 2);
            at += 4;
            // Components placed by matching points are an assertion in the parser.
            if (!(flags & 2)) return fail("a composite glyph places its parts by points");
            // The two placement values take 2 bytes each or 1 byte each, and an optional scale
            // follows. With flags 0x23 a part takes 4 + 4 = 8 bytes and another follows.
            at += (flags & 1) ? 4 : 2;
            if (flags & 8) at += 2;
            if (flags & 0x40) at += 4;
            if (flags & 0x80) at += 8;
            if (at > to) return fail("a composite glyph is cut short");
            if (part >= glyphCount_)
                return fail("a composite glyph names a glyph that is not there");
            if (!glyph(part, level + 1)) return false;
            deepest = std::max(deepest, depth_[part] + 1);
            more = flags & 0x20;
        }
        depth_[g] = deepest;
        return true;
    }

    // Walks a simple outline as the parser does: contour ends, instructions, flags
    // (with repeats), then the x and y coordinates, whose sizes the flags give.
    bool simple(std::size_t from, std::size_t to, std::size_t contours) const {
        if (contours == 0) return true;
        std::size_t at = from + 10;
        if (at + 2 * contours + 2 > to) return false;
        // The last contour end is the index of the last point. Ends of 3 and 7 mean 8 points, with
        // contours starting at points 0 and 4.
        const std::size_t points = u16(at + 2 * contours - 2) + 1;
        at += 2 * contours;
        at += 2 + u16(at);
        std::vector<unsigned char> flags(points);
        for (std::size_t i = 0; i < points;) {
            if (at >= to) return false;
            const unsigned char flag = ttf_[at++];
            std::size_t repeat = 0;
            if (flag & 8) {
                if (at >= to) return false;
                repeat = ttf_[at++];
            }
            // The repeat count comes on top of the flag itself, so a count of 3 fills four points.
            // A run that passes the last point is cut off there.
            for (std::size_t k = 0; k <= repeat && i < points; ++k) flags[i++] = flag;
        }
        // A coordinate takes 1 byte if its short bit is set, none if it repeats the previous
        // value, and 2 otherwise. The sizes are only summed, then compared with the glyph's end.
        for (std::size_t i = 0; i < points; ++i) at += (flags[i] & 2) ? 1 : (flags[i] & 16) ? 0 : 2;
        for (std::size_t i = 0; i < points; ++i) at += (flags[i] & 4) ? 1 : (flags[i] & 32) ? 0 : 2;
        if (at > to) return false;
        // The contours as the parser starts them: one that starts off the curve makes it
        // look at the point after, which must be there.
        std::size_t nextStart = 0, contour = 0;
        for (std::size_t i = 0; i < points; ++i) {
            if (i != nextStart) continue;
            if (!(flags[i] & 1)) {
                if (i + 1 >= points) return false;
                // The parser takes an on-curve second point as the start and skips it, so this
                // walk skips it too.
                if (flags[i + 1] & 1) ++i;
            }
            // After the last contour this equals points, so the loop matches no further start and
            // the ends array is not read past its length.
            nextStart = 1 + std::size_t(u16(from + 10 + 2 * contour));
            ++contour;
        }
        return true;
    }

    const std::vector<unsigned char>& ttf_;
    std::string* why_ = nullptr;
    std::optional<Table> cmap_, head_, hhea_, hmtx_, loca_, glyf_, maxp_;
    std::uint32_t longLocations_ = 0, glyphCount_ = 0;
    std::vector<int> depth_;
};

}  // namespace

// On success `why` is left as it was; it may be null if the reason is not wanted.
bool checkTrueType(const std::vector<unsigned char>& ttf, std::string* why) {
    return Checker(ttf).run(why);
}

}  // namespace zv::engine
