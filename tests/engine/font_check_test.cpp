// Damaged fonts: every offset the TrueType parser follows is checked first, so that a
// cut, foreign or hostile file is refused with a reason and never read out of bounds.
// The base is a tiny hand-made font (a square, a triangle and a composite of it).

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/font.h"
#include "engine/font_check.h"
#include "tests/support/files.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The two iterators choose the vector's range constructor, so each char becomes an unsigned byte.
// Without that, bytes from 0x80 up could be negative where `table` shifts them.
Bytes readBytes(const fs::path& path) {
    const std::string bytes = test::readFile(path);
    return {bytes.begin(), bytes.end()};
}

// The damage cases write at fixed distances into this font's tables, such as `glyf + 76`, so a
// change to its glyphs or their order means working those numbers out again.
Bytes tinyFont() {
    return readBytes(fs::path(ZV_SOURCE_DIR) / "fuzz/corpus/font/tiny.ttf");
}

// Walks the table directory: 16-byte records from byte 12, each with its tag first and its
// big-endian file offset 8 bytes in. For record 1 the tag is at 28 and the offset at 36.
std::size_t table(const Bytes& ttf, const char* tag) {
    const std::size_t count = std::size_t(ttf[4]) << 8 | ttf[5];
    for (std::size_t i = 0; i < count; ++i)
        if (std::memcmp(&ttf[12 + 16 * i], tag, 4) == 0)
            return std::size_t(ttf[20 + 16 * i]) << 24 | std::size_t(ttf[21 + 16 * i]) << 16 |
                   std::size_t(ttf[22 + 16 * i]) << 8 | ttf[23 + 16 * i];
    // This failure doesn't stop the test: the caller carries on with offset 0.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

// Stores the low 16 bits high byte first, as TrueType does: 0x7fff becomes 7f ff. There is no
// bounds check, so `at + 1` must lie inside the font.
void put16(Bytes& ttf, std::size_t at, unsigned value) {
    ttf[at] = static_cast<unsigned char>(value >> 8);
    ttf[at + 1] = static_cast<unsigned char>(value);
}

TEST(FontCheck, TheTinyFontAndEveryPackagedDejaVuFontAreUsed) {
    std::string why;
    EXPECT_TRUE(engine::Font::fromMemory(tinyFont(), &why)) << why;
    for (const auto& entry : fs::directory_iterator("/usr/share/fonts/truetype/dejavu")) {
        SCOPED_TRACE(entry.path().string());
        EXPECT_TRUE(engine::checkTrueType(readBytes(entry.path()), &why)) << why;
    }
}

TEST(FontCheck, DamagedFontsAreRefusedWithTheirReason) {
    const Bytes base = tinyFont();
    // Offsets taken from the intact font hold for every copy, since the cases overwrite in place
    // or cut the tail and move no table.
    const std::size_t glyf = table(base, "glyf"), head = table(base, "head");
    const std::size_t hhea = table(base, "hhea"), loca = table(base, "loca");
    const std::size_t maxp = table(base, "maxp"), cmap = table(base, "cmap");
    const struct {
        const char* name;
        // Most cases change one 16-bit field. In "outline cut short", the first contour's last
        // point becomes 60, which claims 61 points.
        std::function<void(Bytes&)> damage;
        const char* reason;
    } cases[] = {
        {"composite made of itself", [&](Bytes& f) { put16(f, glyf + 76, 2); }, "contains itself"},
        {"glyph beyond its table", [&](Bytes& f) { put16(f, loca + 2, 0x7fff); }, "outside"},
        {"fewer glyphs than the map names", [&](Bytes& f) { put16(f, maxp + 4, 2); }, "not there"},
        {"no em size", [&](Bytes& f) { put16(f, head + 18, 0); }, "em size"},
        {"no horizontal metrics", [&](Bytes& f) { put16(f, hhea + 34, 0); }, "metrics"},
        {"map format not read", [&](Bytes& f) { put16(f, cmap + 12, 2); }, "format"},
        {"map search header", [&](Bytes& f) { put16(f, cmap + 12 + 8, 64); }, "search header"},
        {"box inside out", [&](Bytes& f) { put16(f, glyf + 2, 0x7000); }, "inside out"},
        {"table past the end", [&](Bytes& f) { f.resize(f.size() - 40); }, "outside the file"},
        {"outline cut short", [&](Bytes& f) { put16(f, glyf + 10, 60); }, "cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes font = base;
        c.damage(font);
        // Fresh for each case, so an earlier reason can't satisfy the search below.
        std::string why;
        EXPECT_FALSE(engine::Font::fromMemory(font, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(FontCheck, EveryCutAndEveryOverwrittenByteIsLoadedOrRefusedSafely) {
    const Bytes base = tinyFont();
    std::string why;
    // Only the last table's padding may go.
    for (std::size_t size = 0; size + 2 < base.size(); ++size)
        EXPECT_FALSE(engine::Font::fromMemory(Bytes(base.begin(), base.begin() + long(size)), &why))
            << size;
    // A load that goes wrong here is a sanitizer report, not a failed expectation.
    for (std::size_t at = 0; at < base.size(); ++at)
        for (unsigned char value : {0x00, 0x7f, 0xff}) {
            Bytes font = base;
            // The byte may already hold this value, leaving the font intact, so neither loading
            // nor refusal is expected.
            font[at] = value;
            (void)engine::Font::fromMemory(std::move(font), &why);
        }
}

}  // namespace
}  // namespace zv
