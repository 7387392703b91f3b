// The font: text measured, rasterised at the size drawn, aligned and tinted in its area,
// odd text that never breaks the layout, and files that cannot be used said as such.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "app/startup.h"
#include "engine/draw_list.h"
#include "engine/font.h"
#include "tests/support/dejavu.h"
#include "tests/support/run_game.h"

namespace fs = std::filesystem;
using namespace zv;

using test::dejaVu;

namespace {

const std::string kFontPath = app::kDefaultFontPath;

TEST(Font, MeasuresLinesAndScalesWithSize) {
    auto font = dejaVu();
    ASSERT_TRUE(font);
    const Vec2 one = font->measure("Dragon", 40);
    EXPECT_GT(one.x, 40);
    EXPECT_GT(one.y, 40);
    EXPECT_NEAR(font->measure("Dragon", 80).x, 2 * one.x, 0.01);
    EXPECT_NEAR(font->measure("Dragon\nDragon", 40).y, 2 * one.y, 0.01);
    EXPECT_NEAR(font->measure("Dragon\nDra", 40).x, one.x, 0.01);
    EXPECT_GT(font->measure("Dragons", 40).x, one.x);
    EXPECT_EQ(font->measure("", 40).x, 0);
}

TEST(Font, GlyphPagesAreWhiteCoverage) {
    auto font = dejaVu();
    engine::DrawList list;
    const Color white[4] = {{}, {}, {}, {}};
    font->draw(list, "Dragon", {0, 0, 800, 200}, 60, TextAlign::UpperLeft, white);
    ASSERT_GE(font->pageCount(), 1);
    const engine::TextureData& page = *font->page(0);
    ASSERT_GT(page.width * page.height, 0);
    EXPECT_TRUE(page.smooth);
    ASSERT_EQ(page.rgba.size(), std::size_t(page.width) * page.height * 4);
    int covered = 0;
    for (std::size_t i = 0; i < page.rgba.size(); i += 4) {
        ASSERT_EQ(page.rgba[i] & page.rgba[i + 1] & page.rgba[i + 2], 255);
        covered += page.rgba[i + 3] > 128;
    }
    EXPECT_GT(covered, 1000);
}

// Glyphs are rasterised for the pixels they cover: one texel to one screen pixel from
// small text to the revive's huge "G0", on a desktop and on a phone's smaller canvas.
TEST(Font, GlyphsAreRasterisedAtTheSizeDrawn) {
    auto font = dejaVu();
    const Color white[4] = {{}, {}, {}, {}};
    for (float scale : {1.0f, 0.609375f, 2.0f}) {
        for (float size : {20.0f, 64.0f, 150.0f, 320.0f}) {
            SCOPED_TRACE("size " + std::to_string(size) + " at scale " + std::to_string(scale));
            font->setOutputScale(scale);
            engine::DrawList list;
            font->draw(list, "G0", {0, 0, 900, 420}, size, TextAlign::MiddleCenter, white);
            ASSERT_FALSE(list.commands.empty());
            const engine::TextureData& page =
                *font->page(int(list.commands[0].texture - engine::kFontTexture));
            const auto& v = list.vertices;
            ASSERT_GE(v.size(), 6u);
            // The quad's width on the screen against the texels it samples.
            const float screenWidth = (v[1].x - v[0].x) * scale;
            const float texels = (v[1].u - v[0].u) * page.width;
            if (size * scale <= 420) {
                EXPECT_NEAR(screenWidth / texels, 1.0f, 0.05f);
            }
            // Nothing of a glyph is cut: its raster's outer rows and columns are empty or
            // faint, the ink lies inside.
            const int x0 = int(std::lround(v[0].u * page.width));
            const int y1 = int(std::lround(v[2].v * page.height)) - 1;
            int bottomInk = 0;
            for (int x = x0; x < x0 + int(texels); ++x)
                bottomInk =
                    std::max(bottomInk, int(page.rgba[(std::size_t(y1) * page.width + x) * 4 + 3]));
            EXPECT_LT(bottomInk, 255) << "the glyph's bottom is cut flat";
        }
    }
    font->setOutputScale(1);
}

// Huge text is rasterised at most at a size that a few glyphs share a page at; a sign
// wider than a whole page at that size ("‰" in DejaVu Sans Bold) is drawn all the same.
TEST(Font, SignsWiderThanAPageAreDrawn) {
    auto font = dejaVu();
    const Color white[4] = {{}, {}, {}, {}};
    font->setOutputScale(1);
    for (float size : {420.0f, 900.0f}) {
        SCOPED_TRACE("size " + std::to_string(size));
        engine::DrawList list;
        font->draw(list, "\xE2\x80\xB0W", {0, 0, 2400, 1000}, size, TextAlign::UpperLeft, white);
        ASSERT_EQ(list.vertices.size(), 12u);
        const float measured = font->measure("\xE2\x80\xB0", size).x;
        EXPECT_NEAR(list.vertices[1].x - list.vertices[0].x, measured, measured * 0.2f);
        for (const auto& v : list.vertices)
            EXPECT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1);
    }
}

// Where the glyphs of one text land, for every alignment.
TEST(Font, AlignsInsideTheArea) {
    auto font = dejaVu();
    const Rect area{100, 200, 800, 300};
    const Color white[4] = {{}, {}, {}, {}};
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE("alignment " + std::to_string(a));
        engine::DrawList list;
        font->draw(list, "MMMM", area, 60, TextAlign(a), white);
        ASSERT_EQ(list.commands.size(), 1u);
        EXPECT_TRUE(engine::isFontPage(list.commands[0].texture));
        ASSERT_EQ(list.commands[0].vertexCount, 4 * 6);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& v : list.vertices) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        switch (a % 3) {
            case 0:
                EXPECT_NEAR(x0, area.x, 12);
                break;
            case 1:
                EXPECT_NEAR(cx, area.x + area.w / 2, 4);
                break;
            case 2:
                EXPECT_NEAR(x1, area.x + area.w, 12);
                break;
        }
        // Capitals sit between the ascent and the baseline: close to the top, not the bottom.
        switch (a / 3) {
            case 0:
                EXPECT_NEAR(y0, area.y, 20);
                break;
            case 1:
                EXPECT_NEAR(cy, area.y + area.h / 2, 12);
                break;
            case 2:
                EXPECT_NEAR(y1, area.y + area.h, 20);
                break;
        }
        EXPECT_GE(x0, area.x - 1);
        EXPECT_LE(x1, area.x + area.w + 1);
    }
}

TEST(Font, CornerColoursTintAcrossTheArea) {
    auto font = dejaVu();
    const Color corners[4] = {Color::rgb(255, 0, 0), Color::rgb(0, 255, 0), Color::rgb(0, 0, 255),
                              Color::rgb(255, 255, 0)};
    engine::DrawList list;
    const Rect area{0, 0, 1000, 200};
    font->draw(list, "Wide text from left to right", area, 60, TextAlign::MiddleCenter, corners);
    ASSERT_FALSE(list.vertices.empty());
    auto leftmost = std::min_element(list.vertices.begin(), list.vertices.end(),
                                     [](auto& a, auto& b) { return a.x < b.x; });
    auto rightmost = std::max_element(list.vertices.begin(), list.vertices.end(),
                                      [](auto& a, auto& b) { return a.x < b.x; });
    EXPECT_GT(leftmost->color.r, 0.7f);  // red and yellow on the left
    EXPECT_LT(leftmost->color.b, 0.1f);
    EXPECT_GT(rightmost->color.g + rightmost->color.b, 0.8f);  // green and blue on the right
    EXPECT_LT(rightmost->color.r, 0.3f);
}

TEST(Font, OddTextNeverBreaksTheLayout) {
    auto font = dejaVu();
    const Color white[4] = {{}, {}, {}, {}};
    for (std::string text : {std::string("caf\xC3\xA9 \xE2\x80\xA6"),
                             std::string("\xFF\xFE broken"), std::string("cut \xE2\x80"),
                             std::string("\n\n"), std::string("\xF0\x9F\x90\x89 dragon")}) {
        engine::DrawList list;
        font->draw(list, text, {0, 0, 500, 100}, 40, TextAlign::UpperLeft, white);
        EXPECT_EQ(list.vertices.size() % 6, 0u);
        for (const auto& v : list.vertices) {
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
            EXPECT_GE(v.u, 0);
            EXPECT_LE(v.u, 1);
        }
        EXPECT_GE(font->measure(text, 40).y, 0);
    }
}

TEST(Font, UnusableFilesGiveAMessage) {
    const auto scratch = test::makeTempDir();
    const fs::path dir = *scratch;
    std::ifstream real(kFontPath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 4096u);
    const std::map<std::string, std::string> files = {
        {"empty.ttf", ""},
        {"text.ttf", "this is not a font at all, just words\n"},
        {"cut.ttf", bytes.substr(0, 2000)},
        {"header.ttf", bytes.substr(0, 12)},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        std::ofstream(dir / name, std::ios::binary) << content;
        std::string error;
        EXPECT_FALSE(engine::Font::fromFile(dir / name, &error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(engine::Font::fromFile((dir / "missing.ttf").string(), &error));
    EXPECT_NE(error.find("missing.ttf"), std::string::npos);
    EXPECT_FALSE(engine::Font::fromFile(dir.string(), &error));
}

TEST(Font, MissingFontMessageNamesThePackageAndTheSetting) {
    const std::string m = app::missingFontMessage("/nowhere/font.ttf", "cannot read it");
    for (const char* words :
         {"fonts-dejavu-core", "--option font=", "settings.ini", "/nowhere/font.ttf"})
        EXPECT_NE(m.find(words), std::string::npos) << words;
}

}  // namespace
