// The desktop backend: the renderer (checked on real PNG frames), the
// rewarded-video overlay, the device services, OpenAL audio and the windowed game.

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "app/startup.h"
#include "backends/common/simulated_ads.h"
#include "backends/common/sqlite_store.h"
#include "backends/desktop/device_desktop.h"
#include "backends/sdl/ad_overlay.h"
#include "backends/sdl/audio_openal.h"
#include "backends/sdl/overlay_draw.h"
#include "backends/sdl/renderer_sdl.h"
#include "backends/sdl/screenshot.h"
#include "backends/sdl/window_loop.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "platform/ads.h"
#include "platform/scenes.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "state/SavedKeys.h"
#include "tests/support/shell.h"
#include "tests/support/sound_check.h"
#include "tests/support/trace.h"

namespace fs = std::filesystem;
using namespace zv;
using namespace std::chrono_literals;

namespace {

// Every OpenAL use in this binary gets the null output: it keeps time like a sound
// card and plays to nowhere, whatever the machine has.
const bool kNullAudio = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// Held as a std::string because the tests below join it into shell scripts and into the message
// the game is expected to print.
const std::string kFontPath = app::kDefaultFontPath;

// Hands out one Font for the whole test process: the lambda runs on the first call and later calls
// share its result. Glyphs that one test adds to the font are therefore still there for the next,
// so no test may count on starting with an untouched font.
std::shared_ptr<const engine::Font> dejaVu() {
    static std::shared_ptr<const engine::Font> font = [] {
        std::string error;
        std::shared_ptr<const engine::Font> f = engine::Font::fromFile(kFontPath, &error);
        EXPECT_TRUE(f) << error;
        return f;
    }();
    return font;
}

// Makes, if need be, and returns a directory named after the process and the running test, so that
// two test runs on one machine do not write over each other. Calls within one test give the same
// directory. It has to be called from inside a test, because current_test_info() is null outside
// one.
fs::path scratchDir() {
    fs::path dir = fs::temp_directory_path() /
                   ("zv_desktop_test_" + std::to_string(getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    return dir;
}

// A decoded PNG frame.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Decodes with stb and copies the pixels into the vector, so that stb's own buffer can be
    // freed straight away. The last argument of stbi_load asks for three channels whatever the
    // file holds, which drops any alpha and keeps the three-byte stride that at() relies on. If
    // decoding fails, rgb stays empty.
    static Image load(const fs::path& path) {
        Image image;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
        if (data) {
            image.rgb.assign(data, data + std::size_t(image.width) * image.height * 3);
            stbi_image_free(data);
        }
        return image;
    }
    // Rows are stored top to bottom with no padding: in a 1920 wide image, pixel (2, 1) starts at
    // byte (1 * 1920 + 2) * 3 = 5766. Nothing checks the range, so x and y must lie inside a
    // loaded image.
    Color at(int x, int y) const {
        const unsigned char* p = &rgb[(std::size_t(y) * width + x) * 3];
        return Color::rgb(p[0], p[1], p[2]);
    }
    // How many pixels of the region are within `tolerance` (0..1 per channel) of `c`.
    int count(Rect r, Color c, float tolerance = 0.08f) const {
        // The far edges are excluded, so neighbouring regions share no pixel. The default
        // tolerance of 0.08 is about 20 steps of 255: a pixel of (236, 19, 19) still counts as
        // pure red, which leaves room for blending and rounding.
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x) {
                Color p = at(x, y);
                if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                    std::abs(p.b - c.b) <= tolerance)
                    ++n;
            }
        return n;
    }
    // Compares the matches with the area, which equals the number of pixels visited when the
    // rectangle has whole coordinates: {110, 110, 280, 180} must give 50400 matches. With
    // fractional edges the truncated bounds and the truncated size could disagree.
    bool all(Rect r, Color c) const { return count(r, c) == int(r.w) * int(r.h); }
};

// Builds a square, opaque texture of one colour, which the caller still has to register. The name
// identifies it there: adding a texture again under a name already used replaces the texels behind
// the same id, and the test of unchanged frames depends on that.
engine::TextureData solid(std::string name, int size, std::uint8_t r, std::uint8_t g,
                          std::uint8_t b) {
    engine::TextureData t;
    t.name = std::move(name);
    t.width = t.height = size;
    for (int i = 0; i < size * size; ++i) t.rgba.insert(t.rgba.end(), {r, g, b, 255});
    return t;
}

// --- The renderer ----------------------------------------------------------------

TEST(Renderer, LetterboxKeepsSixteenByNine) {
    // The expected rectangle is the largest 16:9 area that fits, centred. At 2560x1080 the height
    // decides: 1080 * 16 / 9 = 1920 wide, with (2560 - 1920) / 2 = 320 on each side. At 1000x1000
    // the width decides: 562.5 is cut to 562, and (1000 - 562) / 2 = 219 is left above.
    struct Case {
        int w, h;
        SDL_Rect expected;
    };
    for (const Case& c :
         {Case{1920, 1080, {0, 0, 1920, 1080}}, Case{1280, 720, {0, 0, 1280, 720}},
          Case{2560, 1080, {320, 0, 1920, 1080}}, Case{1920, 1440, {0, 180, 1920, 1080}},
          Case{1000, 1000, {0, 219, 1000, 562}}}) {
        SDL_Rect r = desktop::letterbox(c.w, c.h);
        EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
    }
    // The way back, from an output pixel to the canvas, first takes off the view's corner: 1280 -
    // 320 = 960, at a scale of one.
    const Vec2 corner = desktop::outputToCanvas({320, 0, 1920, 1080}, 320 + 960, 540);
    EXPECT_FLOAT_EQ(corner.x, 960);
    EXPECT_FLOAT_EQ(corner.y, 540);
    // Here the view is half the canvas's size, so distances double: 480 becomes 960 and 135
    // becomes 270.
    const Vec2 scaled = desktop::outputToCanvas({0, 0, 960, 540}, 480, 135);
    EXPECT_FLOAT_EQ(scaled.x, 960);
    EXPECT_FLOAT_EQ(scaled.y, 270);
}

// A draw list written straight into a PNG: flat shapes, art, clipping and bars.
TEST(Renderer, DrawsShapesArtAndClipsIntoThePng) {
    const TextureId art =
        engine::Resources::get().addTexture(solid("desktop-test-green", 4, 0, 200, 0));
    engine::DrawList list;
    list.clearColor = Color::rgb(0, 0, 90);
    desktop::addRect(list, {100, 100, 300, 200}, Color::rgb(255, 0, 0));
    desktop::addRect(list, {600, 100, 300, 200}, Color::rgb(255, 255, 255));
    // The texture goes on the command that addRect has just appended, so this must come before the
    // next shape is added. The rectangle is white because its colour multiplies the texels, and
    // white leaves them as they are.
    list.commands.back().texture = art;
    // Texture corners for the rectangle's two triangles, in the order of its six vertices: top
    // left, top right, bottom right, then top left, bottom right, bottom left. The loop starts at
    // the command's firstVertex because the red rectangle's vertices come earlier in the same
    // array.
    const float uv[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 6; ++k) {
        list.vertices[list.commands.back().firstVertex + k].u = uv[k][0];
        list.vertices[list.commands.back().firstVertex + k].v = uv[k][1];
    }
    // Half transparent white over the red: pink.
    desktop::addRect(list, {100, 400, 300, 200}, Color::rgb(255, 0, 0));
    // Half of white and half of red keeps red at 255 and lifts green and blue from 0 to about 128,
    // which is the (255, 128, 128) expected below.
    desktop::addRect(list, {100, 400, 300, 200}, Color{1, 1, 1, 0.5f});
    // A big yellow square clipped to a small window.
    desktop::addRect(list, {1000, 100, 800, 800}, Color::rgb(255, 255, 0));
    // The clip is in canvas units like the shape. Of the square from 1000 to 1800 across and 100
    // to 900 down, just 1200 to 1300 by 300 to 400 may show.
    list.commands.back().clipped = true;
    list.commands.back().clip = {1200, 300, 100, 100};

    const fs::path png = scratchDir() / "shapes.png";
    std::string error;
    // No font is passed, since the list holds no text.
    ASSERT_TRUE(desktop::renderListToPng(list, nullptr, png, &error)) << error;
    Image image = Image::load(png);
    ASSERT_EQ(image.width, 1920);
    ASSERT_EQ(image.height, 1080);
    // The regions are a little smaller than the shapes, so the checks speak of the insides and do
    // not depend on how an edge pixel is rounded.
    EXPECT_TRUE(image.all({110, 110, 280, 180}, Color::rgb(255, 0, 0)));
    EXPECT_TRUE(image.all({610, 110, 280, 180}, Color::rgb(0, 200, 0)));
    EXPECT_TRUE(image.all({110, 410, 280, 180}, Color::rgb(255, 128, 128)));
    EXPECT_TRUE(image.all({1205, 305, 90, 90}, Color::rgb(255, 255, 0)));
    // This region and the next lie within the yellow square but outside its clip, one to the left
    // and one to the lower right, so the clear colour must show in both.
    EXPECT_TRUE(image.all({1010, 110, 150, 150}, Color::rgb(0, 0, 90)));
    EXPECT_TRUE(image.all({1400, 500, 300, 300}, Color::rgb(0, 0, 90)));
}

TEST(Renderer, LetterboxesOnAWideSurfaceAndDrawsText) {
    // A surface of 2400x1080 is wider than 16:9, which puts the 1920 wide canvas at x = 240 with a
    // bar on each side. RGBA32 names the byte order in memory, so the lambda below can read red,
    // green and blue as bytes 0, 1 and 2 on any machine.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 2400, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    engine::DrawList list;
    list.clearColor = Color::rgb(40, 40, 40);
    desktop::addText(list, dejaVu().get(), "HELLO", {0, 0, 1920, 1080}, 200,
                     TextAlign::MiddleCenter, Color::rgb(255, 255, 255));
    {
        // The inner scope ends the drawer before SDL_DestroyRenderer is called, so it does not
        // outlive the SDL renderer it draws with.
        desktop::Renderer renderer(sdl);
        renderer.draw(list, dejaVu().get());
        // SDL may hold drawing commands back in a queue. Presenting carries them out, and before
        // that the surface's bytes need not show the frame.
        SDL_RenderPresent(sdl);
    }
    auto pixel = [&](int x, int y) {
        // Rows are found by the surface's pitch and not by width * 4, because SDL may pad them.
        const auto* p =
            static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch + x * 4;
        return Color::rgb(p[0], p[1], p[2]);
    };
    EXPECT_EQ(pixel(100, 540), Color::rgb(0, 0, 0));    // left bar
    EXPECT_EQ(pixel(2300, 540), Color::rgb(0, 0, 0));   // right bar
    EXPECT_EQ(pixel(300, 10), Color::rgb(40, 40, 40));  // canvas starts at x = 240
    // Counts pure white alone, so the softened edges of the letters do not add to it. The area is
    // centred on x = 1200, where the canvas's middle lies on this surface, and 10000 is a
    // twentieth of its 200000 pixels: enough to prove that large letters are there without fixing
    // their exact shape.
    int white = 0;
    for (int y = 440; y < 640; ++y)
        for (int x = 700; x < 1700; ++x) white += pixel(x, y) == Color::rgb(255, 255, 255);
    EXPECT_GT(white, 10000);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// The frame is cleared once: an opaque backdrop over the whole canvas hides the clear, so
// only the bars need it; anything less and the canvas's clear colour shows around or
// through it. Opaque art is drawn without blending, to the same pixels.
TEST(Renderer, ClearsOnceWhateverTheBackdropLeavesShowing) {
    engine::TextureData seeThrough = solid("desktop-test-see-through", 4, 200, 0, 0);
    // Alpha is the fourth byte of each texel, so the walk starts at 3 and goes in fours. 128 of
    // 255 makes the image itself see-through, unlike the last case, where opaque art is drawn with
    // a half-transparent colour.
    for (std::size_t i = 3; i < seeThrough.rgba.size(); i += 4) seeThrough.rgba[i] = 128;
    const TextureId green =
        engine::Resources::get().addTexture(solid("desktop-test-backdrop", 4, 0, 200, 0));
    const TextureId red = engine::Resources::get().addTexture(std::move(seeThrough));
    const Color clear = Color::rgb(0, 0, 90);
    // The red art at 128 / 255 over the clear colour gives red 200 * 0.502 = 100 and blue 90 *
    // 0.498 = 45. In the same way the green art drawn at 0.5 gives (0, 100, 45).
    const Color greenish = Color::rgb(0, 200, 0), tinted = Color::rgb(100, 0, 45);
    // The inside colour is looked for at canvas (400, 300), the border colour near two opposite
    // corners. A backdrop that stops short of the edges is the case where the two differ.
    struct Case {
        const char* name;
        TextureId art;
        Rect area;
        float alpha;
        Color inside, border;
    };
    const Case cases[] = {
        {"an opaque backdrop over the canvas",
         green,
         {-40, -30, 2000, 1140},
         1,
         greenish,
         greenish},
        {"an opaque backdrop short of the edges", green, {100, 100, 1720, 880}, 1, greenish, clear},
        {"a see-through backdrop", red, {0, 0, 1920, 1080}, 1, tinted, tinted},
        {"an opaque backdrop drawn half transparent",
         green,
         {0, 0, 1920, 1080},
         0.5f,
         Color::rgb(0, 100, 45),
         Color::rgb(0, 100, 45)},
    };
    for (const Case& c : cases) {
        // The first size has no bars, the second has 240 pixels on the left and right, and the
        // third has 120 above and below its 1280x720 view.
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{1280, 960}}) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(w) + "x" +
                         std::to_string(h));
            engine::DrawList list;
            list.clearColor = clear;
            desktop::addRect(list, c.area, Color{1, 1, 1, c.alpha});
            list.commands.back().texture = c.art;
            const float uv[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 6; ++k) {
                // The backdrop is the first shape in the list, so its vertices are numbers 0 to 5
                // and need no offset.
                list.vertices[k].u = uv[k][0];
                list.vertices[k].v = uv[k][1];
            }
            // A half-transparent white square on top blends with whatever lies below.
            desktop::addRect(list, {900, 500, 120, 80}, Color{1, 1, 1, 0.5f});
            std::vector<unsigned char> rgb;
            std::string error;
            ASSERT_TRUE(desktop::renderListToPixels(list, nullptr, w, h, rgb, &error)) << error;
            const SDL_Rect view = desktop::letterbox(w, h);
            // Reads the output at a canvas position. On 1280x960, canvas (960, 540) becomes x =
            // 960 * 1280 / 1920 = 640 and y = 120 + 540 * 720 / 1080 = 480.
            auto at = [&](float cx, float cy) {
                const int x = view.x + int(cx * view.w / kCanvasWidth);
                const int y = view.y + int(cy * view.h / kCanvasHeight);
                const unsigned char* p = &rgb[(std::size_t(y) * w + x) * 3];
                return Color::rgb(p[0], p[1], p[2]);
            };
            // 0.02 is about five steps of 255, enough for the rounding of a blend but far less
            // than the gap between the colours compared here.
            auto near = [](Color a, Color b) {
                return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f &&
                       std::abs(a.b - b.b) < 0.02f;
            };
            EXPECT_TRUE(near(at(400, 300), c.inside));
            EXPECT_TRUE(near(at(20, 20), c.border));
            EXPECT_TRUE(near(at(1900, 1060), c.border));
            const Color below = c.inside;
            // The point lies inside the small white square, whose half transparency brings each
            // channel halfway from what is below it to 1. If the backdrop had been drawn in the
            // wrong order or left out, this sum would not come out.
            EXPECT_TRUE(near(at(960, 540),
                             Color{(below.r + 1) / 2, (below.g + 1) / 2, (below.b + 1) / 2, 1}));
            if (view.x > 0) {
                // Reads a pixel close to the outer edge of each side bar, at half height, on the
                // green channel.
                EXPECT_EQ(rgb[(std::size_t(h / 2) * w + 2) * 3 + 1], 0);  // a side bar
                EXPECT_EQ(rgb[(std::size_t(h / 2) * w + w - 3) * 3 + 1], 0);
            }
            if (view.y > 0) {
                // The top and bottom bars are read on the blue channel, where the clear colour has
                // 90, so a clear that reached into the bars and stayed there would be seen.
                EXPECT_EQ(rgb[(std::size_t(2) * w + w / 2) * 3 + 2], 0);  // a top bar
                EXPECT_EQ(rgb[(std::size_t(h - 3) * w + w / 2) * 3 + 2], 0);
            }
        }
    }
}

// A panel is drawn in slices that meet edge to edge. Scaled to an output whose pixels the
// edges do not fall on, they must still meet: no pixel of what lies under them shows between.
TEST(Renderer, SlicesThatMeetLeaveNoSeamOnAScaledOutput) {
    // Red is used nowhere else in the picture, so a red pixel near a joint can come from nothing
    // but the clear showing through.
    const Color clear = Color::rgb(255, 0, 0);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1366, 768}, std::pair{853, 480}}) {
        // At 1280x720 the scale is two thirds, so these splits land at 267.33, 268, 269 and 269.5:
        // both on pixel edges and between them. The other two sizes shift them again.
        for (float split : {401.0f, 402.0f, 403.5f, 404.25f}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " split at " +
                         std::to_string(split));
            engine::DrawList list;
            list.clearColor = clear;
            const Color grey = Color::rgb(40, 40, 60);
            // Side by side, then one above the other.
            desktop::addRect(list, {100.3f, 100, split - 100.3f, 300}, grey);
            // The second slice starts at exactly the value where the first one ends, as a sliced
            // panel's parts do, and its size is chosen so that the pair ends at 700 whatever the
            // split.
            desktop::addRect(list, {split, 100, 700 - split, 300}, grey);
            desktop::addRect(list, {1000, 100.6f, 300, split - 100.6f}, grey);
            desktop::addRect(list, {1000, split, 300, 700 - split}, grey);
            std::vector<unsigned char> rgb;
            std::string error;
            ASSERT_TRUE(desktop::renderListToPixels(list, nullptr, w, h, rgb, &error)) << error;
            const SDL_Rect view = desktop::letterbox(w, h);
            // The scale comes from the letterboxed view and not from the output, because 1366x768
            // and 853x480 are not exactly 16:9.
            const float sx = float(view.w) / kCanvasWidth, sy = float(view.h) / kCanvasHeight;
            // Asks for a pixel that is nearly all clear colour. The slices have 40 in red and so
            // cannot pass for it.
            auto red = [&](int x, int y) {
                const unsigned char* p = &rgb[(std::size_t(y) * w + x) * 3];
                return p[0] > 200 && p[1] < 50;
            };
            // Every pixel whose centre lies well inside the pair, across the joint.
            const int seamX = int(split * sx), seamY = int(split * sy);
            // Looks at three columns on either side of the joint, in case rounding puts it a pixel
            // away. For a split of 401 at 1280 wide, that is columns 264 to 270. The rows are kept
            // away from the slices' outer ends, where red is expected, and every seventh is enough
            // because a seam runs the whole height.
            for (int x = seamX - 3; x <= seamX + 3; ++x)
                for (int y = int(150 * sy); y < int(350 * sy); y += 7)
                    EXPECT_FALSE(red(x, y)) << "at " << x << "," << y;
            // The same search turned round for the slices that lie one above the other.
            for (int y = seamY - 3; y <= seamY + 3; ++y)
                for (int x = int(1050 * sx); x < int(1250 * sx); x += 7)
                    EXPECT_FALSE(red(x, y)) << "at " << x << "," << y;
        }
    }
}

// `list` drawn as a window on SDL's off-screen video driver draws it with SDL's software
// renderer; its pixels as RGBA.
std::vector<unsigned char> drawnInAWindow(const engine::DrawList& list, int w, int h) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL chooses its video driver when the subsystem starts, so both hints come before that. This
    // one has the window's surface kept in plain memory and not behind an accelerated texture. A
    // failure in any later step leaves the result empty, which the caller notices by its size.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::vector<unsigned char> rgba;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (SDL_Window* window = SDL_CreateWindow("", 0, 0, w, h, 0)) {
            if (SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
                {
                    desktop::Renderer drawer(sdl);
                    // Tells the drawer where the output's pixels are, so it can write plain
                    // rectangles into them itself. It is given a function and not a pointer,
                    // because SDL may replace a window's surface, after which an earlier pointer
                    // is no longer valid.
                    drawer.drawsInto([window] { return SDL_GetWindowSurface(window); });
                    drawer.draw(list, nullptr);
                }
                rgba.resize(std::size_t(w) * h * 4);
                // Reading back makes SDL finish what it has queued. It is done without presenting
                // first, since SDL does not promise what the back buffer holds after a present.
                if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                         w * 4) != 0)
                    rgba.clear();
                SDL_DestroyRenderer(sdl);
            }
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "");
    return rgba;
}

// Plain rectangles (a screen dimmed under a panel) are blended into the output's pixels
// without SDL: in the frame's order with the art drawn before and after them, inside their
// clip, as SDL blends.
TEST(Renderer, PlainRectanglesBlendInOrderInsideTheirClip) {
    const TextureId blue =
        engine::Resources::get().addTexture(solid("desktop-test-under-the-dim", 4, 0, 0, 240));
    const TextureId green =
        engine::Resources::get().addTexture(solid("desktop-test-over-the-dim", 4, 0, 240, 0));
    // Adds a rectangle and turns it into an image. The vertices are counted from the end of the
    // array, because by then other shapes may stand in front of them.
    auto textured = [](engine::DrawList& list, Rect area, TextureId art) {
        desktop::addRect(list, area, Color{1, 1, 1, 1});
        list.commands.back().texture = art;
        const float uv[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 6; ++k) {
            engine::Vertex& v = list.vertices[list.vertices.size() - 6 + k];
            v.u = uv[k][0];
            v.v = uv[k][1];
        }
    };
    // The sizes cover a scale of one, a scale of two thirds, and 1600x1200, whose 1600x900 view
    // starts 150 pixels down. A rectangle written straight into the output has to respect that
    // offset as well.
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{1600, 1200}}) {
        // 0 must change nothing and 255 must cover fully. The values between them test the
        // rounding, with 1 being the smallest change there is.
        for (int alpha : {0, 1, 128, 226, 255}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " alpha " +
                         std::to_string(alpha));
            engine::DrawList list;
            list.clearColor = Color::rgb(200, 100, 50);
            textured(list, {0, 0, 960, 1080}, blue);
            // Wider than the canvas, and clipped to its middle band.
            desktop::addRect(list, {-100, -100, 2200, 1300}, Color::rgb(255, 255, 255, alpha));
            list.commands.back().clipped = true;
            list.commands.back().clip = {0, 300, 1920, 480};
            // Added after the dimming, so it must stay pure green although it lies within the
            // dimmed band. If the rectangles were blended in a pass of their own at the end, this
            // would fail.
            textured(list, {1500, 0, 200, 1080}, green);
            std::vector<unsigned char> rgb;
            std::string error;
            ASSERT_TRUE(desktop::renderListToPixels(list, nullptr, w, h, rgb, &error)) << error;
            // A window's software renderer also queues what it is given until it must draw.
            std::vector<unsigned char> window = drawnInAWindow(list, w, h);
            // Also catches a window that could not be made, because the helper then returns
            // nothing at all.
            ASSERT_EQ(window.size(), std::size_t(w) * h * 4);
            const SDL_Rect view = desktop::letterbox(w, h);
            // Besides returning the pixel, this compares the two ways of drawing at that point and
            // wants them equal to the last step. One buffer has three bytes a pixel and the other
            // four, hence the two strides.
            auto at = [&](float cx, float cy) {
                const int x = view.x + int(cx * view.w / kCanvasWidth);
                const int y = view.y + int(cy * view.h / kCanvasHeight);
                const unsigned char* p = &rgb[(std::size_t(y) * w + x) * 3];
                const unsigned char* q = &window[(std::size_t(y) * w + x) * 4];
                EXPECT_TRUE(p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) << cx << "," << cy;
                return std::array<int, 3>{p[0], p[1], p[2]};
            };
            // White over a colour in whole numbers, rounded by the added 127. With alpha 128 over
            // the blue (0, 0, 240), red and green become (255 * 128 + 127) / 255 = 128, and blue
            // becomes (32640 + 240 * 127 + 127) / 255 = 248.
            auto blended = [&](std::array<int, 3> under) {
                for (int& c : under) c = (255 * alpha + c * (255 - alpha) + 127) / 255;
                return under;
            };
            // One step of slack allows for a different way of rounding. The exact comparison
            // between the two outputs is made in at().
            auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
                for (int i = 0; i < 3; ++i)
                    if (std::abs(a[i] - b[i]) > 1) return false;
                return true;
            };
            EXPECT_TRUE(near(at(400, 500), blended({0, 0, 240})));      // over the art before it
            EXPECT_TRUE(near(at(1200, 500), blended({200, 100, 50})));  // over the clear
            EXPECT_TRUE(near(at(1600, 500), {0, 240, 0}));              // under the art after it
            EXPECT_TRUE(near(at(400, 200), {0, 0, 240}));               // outside the clip
            // Below the clip, which ends at 300 + 480 = 780, and to the right of the blue art, so
            // the clear colour has to be untouched.
            EXPECT_TRUE(near(at(1200, 900), {200, 100, 50}));
        }
    }
}

// Smooth art that stays where it is is kept as it was drawn and copied in later frames.
// Whatever changes from one frame to the next (a move by a whole pixel or by less, a colour,
// the part of an image shown, its texels, the backdrop under it), each of the frames that
// follow shows what drawing the list afresh shows, never an older frame.
TEST(Renderer, KeptArtShowsEveryChange) {
    // Makes an image whose texels differ from their neighbours, so that even a small shift alters
    // many pixels. Another seed gives other reds and blues under the same name, which is how the
    // changes below replace texels. It is marked smooth because that is the kind of art that gets
    // kept.
    auto pattern = [](std::string name, int size, std::uint8_t seed, bool seeThrough) {
        engine::TextureData t;
        t.name = std::move(name);
        t.width = t.height = size;
        t.smooth = true;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // See-through art mixes clear texels with alphas of 75, 135, 195 and 255. With
                // seed 90, the texel (1, 1) has alpha 60 + 75 = 135, red 90 + 23 = 113, green 200
                // - 19 = 181, and blue 270 + 7 = 277, which wraps to 21.
                const std::uint8_t a = !seeThrough ? 255 : (x + y) % 5 == 0 ? 0 : 60 * (x % 4) + 75;
                t.rgba.insert(t.rgba.end(),
                              {std::uint8_t(seed + 23 * x), std::uint8_t(200 - 19 * y),
                               std::uint8_t(seed * 3 + 7 * x * y), a});
            }
        return t;
    };
    auto& resources = engine::Resources::get();
    const TextureId sky = resources.addTexture(pattern("desktop-test-kept-sky", 6, 10, false));
    const TextureId art = resources.addTexture(pattern("desktop-test-kept-art", 8, 90, true));
    // The state that the changes act on. The sky reaches past the canvas on all sides, so moving
    // it a little does not uncover an edge, and the art starts at a fraction of a unit, so its
    // borders do not fall on whole pixels.
    struct Scene {
        Rect sky{-30, -20, 1980, 1120};
        Rect art{300.25f, 200.5f, 420, 300};
        Color tint{1, 1, 1, 1};
        float shown = 1;
    };
    auto listOf = [&](const Scene& s) {
        engine::DrawList list;
        // The part shown trims the width and the texture's right edge together: at 0.5 the art is
        // 210 units wide and samples u from 0 to 0.5, so its left half appears unstretched.
        // Cutting just one of the two would squeeze the picture instead.
        auto image = [&](TextureId id, Rect area, Color tint, float shown) {
            area.w *= shown;
            desktop::addRect(list, area, tint);
            list.commands.back().texture = id;
            const float uv[6][2] = {{0, 0}, {shown, 0}, {shown, 1}, {0, 0}, {shown, 1}, {0, 1}};
            for (int k = 0; k < 6; ++k) {
                engine::Vertex& v = list.vertices[list.vertices.size() - 6 + k];
                v.u = uv[k][0];
                v.v = uv[k][1];
            }
        };
        image(sky, s.sky, Color{1, 1, 1, 1}, 1);
        image(art, s.art, s.tint, s.shown);
        // The same art twice in a frame, and once where the view cuts it.
        image(art, {s.art.x + 700, s.art.y + 300, s.art.w, s.art.h}, s.tint, s.shown);
        // Runs to 2220 across and 1200 down, beyond the canvas on the right and at the bottom. It
        // takes the tint but not the position, so it can stay put in frames where the other two
        // copies move.
        image(art, {1800, 900, 420, 300}, s.tint, 1);
        return list;
    };
    struct Change {
        const char* name;
        std::function<void(Scene&)> apply;
    };
    // At 1280x720 a canvas unit is two thirds of a pixel, so a move by 1.5 is one whole pixel and
    // a move by 0.5 is a third of one. The entries that replace texels leave the scene alone: the
    // draw list comes out the same as before and the change can be seen in the resources alone.
    const Change changes[] = {
        {"nothing", [](Scene&) {}},
        {"the art moved a whole pixel", [](Scene& s) { s.art.x += 1.5f; }},
        {"the art moved a third of a pixel", [](Scene& s) { s.art.y += 0.5f; }},
        {"the art half transparent", [](Scene& s) { s.tint.a = 0.5f; }},
        {"the art tinted",
         [](Scene& s) {
             s.tint = Color{1, 0.5f, 0.25f, 0.5f};
         }},
        {"half of the art shown", [](Scene& s) { s.shown = 0.5f; }},
        {"the art's texels replaced",
         [&](Scene&) { resources.addTexture(pattern("desktop-test-kept-art", 8, 170, true)); }},
        {"the backdrop moved", [](Scene& s) { s.sky.x -= 0.7f; }},
        {"the backdrop's texels replaced",
         [&](Scene&) { resources.addTexture(pattern("desktop-test-kept-sky", 6, 120, false)); }},
        {"the art grown", [](Scene& s) { s.art.w += 3; }},
    };
    const int w = 1280, h = 720;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    {
        desktop::Renderer renderer(sdl);
        // Turns on the keeping of art that does not move, which is what is tested. The reference
        // picture comes from renderListToPixels, which draws the list from scratch.
        renderer.keepStillArt(true);
        // Lives outside the loop, so the changes pile up: by the time the art is tinted it has
        // already moved twice. The order of the table is therefore part of the test.
        Scene scene;
        for (const Change& change : changes) {
            change.apply(scene);
            const engine::DrawList list = listOf(scene);
            std::vector<unsigned char> afresh;
            std::string error;
            // Drawn after the change has been applied, so it samples the new texels as well. It
            // has three bytes a pixel, while the surface read below has four.
            ASSERT_TRUE(desktop::renderListToPixels(list, nullptr, w, h, afresh, &error)) << error;
            // Drawn, then kept, then copied. Blending in one step or two rounds a little apart;
            // an older frame is far off.
            for (int frame = 0; frame < 3; ++frame) {
                SCOPED_TRACE(std::string(change.name) + ", frame " + std::to_string(frame));
                renderer.draw(list, nullptr);
                SDL_RenderPresent(sdl);
                // The largest difference decides the test. The number of channels that differ is
                // there to help whoever reads a failure.
                int worst = 0, differing = 0;
                for (int y = 0; y < h; ++y) {
                    const auto* row =
                        static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
                    for (int x = 0; x < w; ++x)
                        for (int c = 0; c < 3; ++c) {
                            const int d = std::abs(int(row[x * 4 + c]) -
                                                   int(afresh[(std::size_t(y) * w + x) * 3 + c]));
                            worst = std::max(worst, d);
                            differing += d > 0;
                        }
                }
                EXPECT_LE(worst, 4) << differing << " channels differ";
            }
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// A frame that would come out as the last one drawn need not be drawn again; any change
// to what is drawn, or to the art it samples, must be drawn.
TEST(Renderer, SeesEveryChangeFromTheLastFrameDrawn) {
    auto& resources = engine::Resources::get();
    const TextureId art = resources.addTexture(solid("desktop-test-still-art", 4, 30, 90, 150));
    const TextureId other = resources.addTexture(solid("desktop-test-still-other", 4, 9, 9, 9));
    auto font = dejaVu();
    // Builds the same list anew on each call, so a renderer that finds two of them equal must have
    // compared their contents and not their addresses. The changes below count on this order:
    // command 0 is the art with vertices 0 to 5, and command 1 is the clipped red rectangle with
    // vertices 6 to 11.
    auto still = [&] {
        engine::DrawList list;
        list.clearColor = Color::rgb(0, 0, 40);
        desktop::addRect(list, {100, 100, 300, 200}, Color{1, 1, 1, 1});
        list.commands.back().texture = art;
        desktop::addRect(list, {500, 400, 120, 80}, Color{1, 0, 0, 0.5f});
        list.commands.back().clipped = true;
        // The clip takes in the whole canvas, so removing it alters no pixel. The test still
        // expects such a list to count as changed: the comparison is of what is asked for, not of
        // how it would look.
        list.commands.back().clip = {0, 0, 1920, 1080};
        desktop::addText(list, font.get(), "Paused", {0, 0, 1920, 300}, 80, TextAlign::MiddleCenter,
                         Color::rgb(255, 255, 255));
        return list;
    };
    struct Change {
        const char* name;
        std::function<void(engine::DrawList&)> apply;
    };
    const Change changes[] = {
        {"a corner moved a hair", [](engine::DrawList& l) { l.vertices[2].x += 0.01f; }},
        {"a colour", [](engine::DrawList& l) { l.vertices[7].color.a = 0.6f; }},
        {"where the art is sampled", [](engine::DrawList& l) { l.vertices[1].u = 0.5f; }},
        {"other art", [&](engine::DrawList& l) { l.commands[0].texture = other; }},
        {"the clip", [](engine::DrawList& l) { l.commands[1].clip.w = 1000; }},
        {"no clip", [](engine::DrawList& l) { l.commands[1].clipped = false; }},
        {"the clear colour", [](engine::DrawList& l) { l.clearColor = Color::rgb(0, 0, 41); }},
        {"one more triangle",
         [](engine::DrawList& l) {
             // A fully transparent rectangle would not be seen either, yet it makes the list
             // longer and so has to count.
             desktop::addRect(l, {0, 0, 1, 1}, Color{1, 1, 1, 0});
         }},
        {"the art's texels replaced",
         [&](engine::DrawList&) {
             // Red goes from 30 to 31 under the same name. The list is identical before and after,
             // so the renderer must notice that the texture behind it was replaced.
             resources.addTexture(solid("desktop-test-still-art", 4, 31, 90, 150));
         }},
        {"new glyphs on the text's page",
         [&](engine::DrawList&) {
             // This list is thrown away. It exists so that the font has to draw characters in a
             // size of 77, which the still list does not use, and so alters the glyph page that
             // the still text samples.
             engine::DrawList elsewhere;
             const Color white[4] = {{}, {}, {}, {}};
             font->draw(elsewhere, "\xC3\x86\xC3\x98 new glyphs", {0, 0, 900, 200}, 77,
                        TextAlign::UpperLeft, white);
         }},
    };
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    {
        desktop::Renderer renderer(sdl);
        // With no frame behind it, the renderer must say that there is something to draw, or the
        // first frame would be skipped.
        EXPECT_FALSE(renderer.unchanged(still(), font.get())) << "nothing drawn yet";
        for (const Change& change : changes) {
            SCOPED_TRACE(change.name);
            // Each round first draws the plain list again, so every change is measured against the
            // same frame and not against the one before it.
            renderer.draw(still(), font.get());
            EXPECT_TRUE(renderer.unchanged(still(), font.get()));
            engine::DrawList changed = still();
            change.apply(changed);
            EXPECT_FALSE(renderer.unchanged(changed, font.get()));
            renderer.draw(changed, font.get());
            // The changed frame has become the last one drawn, so asking about it again must now
            // say that nothing is new.
            EXPECT_TRUE(renderer.unchanged(changed, font.get()));
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// --- A whole engine frame off screen -----------------------------------------------

class NullStore final : public engine::StoreBackend {
  public:
    // A key that was never set gives nullopt and not 0, so the engine can tell the two apart. The
    // view is copied into a string because the map is searched by std::string.
    std::optional<std::int32_t> get(std::string_view key) override {
        auto it = values.find(std::string(key));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void set(std::string_view key, std::int32_t value) override {
        values[std::string(key)] = value;
    }
    // Saved values live as long as this object and touch no file, so a test starts from empty
    // progress and leaves none behind.
    std::map<std::string, std::int32_t> values;
};

TEST(Screenshot, ShowsSpritesImagesAndTextWhereTheSceneHasThem) {
    const TextureId red =
        engine::Resources::get().addTexture(solid("desktop-test-red", 8, 230, 20, 20));
    // Declared ahead of the engine, which gets a pointer to it through the backend. Locals are
    // destroyed in reverse order, so the store is still there while the engine shuts down.
    NullStore store;
    engine::Backend backend;
    backend.store = &store;
    engine::Engine engine(backend);
    registerScene("DesktopTestScene", 900, [red] {
        Obj cam = createObject("Main Camera");
        cam->addCamera().background = Color::rgb(0, 0, 80);
        // Two world units square at the centre: 216 px on the 1080-line canvas.
        Obj dragon = createObject("dragon");
        SpriteRenderer& s = dragon->addSprite();
        s.texture = red;
        s.size = {2, 2};
        Obj box = createObject("box");
        RectTransform& r = box->addRect();
        // Both anchors and the pivot sit in the parent's bottom left corner, so the position is
        // that of the box's own bottom left corner: it covers x from 100 to 300 and y from 150 to
        // 250, counted upwards.
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = {100, 150};
        r.sizeDelta = {200, 100};
        box->addImage().color = Color::rgb(0, 220, 0);
        Obj title = createObject("title");
        RectTransform& t = title->addRect();
        // Anchored by its top middle to the top middle of the canvas. A position of -50 hangs it
        // 50 below the edge, which gives x from 460 to 1460 and 50 to 250 down from the top.
        t.anchorMin = t.anchorMax = t.pivot = {0.5f, 1};
        t.anchoredPosition = {0, -50};
        t.sizeDelta = {1000, 200};
        UIText& text = title->addText();
        text.setText("ZARVELLA");
        text.fontSize = 150;
        text.color = Color::rgb(255, 255, 0);
    });
    engine.setFont(dejaVu());
    engine.boot("DesktopTestScene");
    engine.frame(1.0 / 60);

    const fs::path png = scratchDir() / "scene.png";
    std::string error;
    ASSERT_TRUE(desktop::renderToPng(engine, png, &error)) << error;
    Image image = Image::load(png);
    ASSERT_EQ(image.width, 1920);
    // The sprite covers 852 to 1068 across and 432 to 648 down. The next check looks at a patch
    // that ends at x = 845, just outside, so a sprite drawn too large would be caught too.
    EXPECT_TRUE(image.all({960 - 100, 540 - 100, 200, 200}, Color::rgb(230, 20, 20)));
    EXPECT_TRUE(image.all({960 - 130, 540 - 130, 15, 15}, Color::rgb(0, 0, 80)));
    // The image: canvas y grows upwards, so 150..250 from the bottom is 830..930 from the top.
    EXPECT_TRUE(image.all({110, 840, 180, 80}, Color::rgb(0, 220, 0)));
    // Stops 50 pixels above the box's top edge at 830, so a box drawn too high would reach into
    // it.
    EXPECT_TRUE(image.all({110, 700, 180, 80}, Color::rgb(0, 0, 80)));
    // The title: yellow glyphs across the top band, none below it.
    EXPECT_GT(image.count({460, 50, 1000, 200}, Color::rgb(255, 255, 0)), 20000);
    EXPECT_EQ(image.count({460, 300, 1000, 150}, Color::rgb(255, 255, 0)), 0);
}

// --- The rewarded-video overlay ----------------------------------------------------

class AdOverlayTest : public ::testing::Test {
  protected:
    // The backend has to be filled in before the engine is made from it, and the ads are attached
    // once the scene is booted. From then on the engine's frames also move the ads' time forward.
    // The handler writes down the events' names in the order the game receives them.
    void SetUp() override {
        backend.store = &store;
        backend.ads = &ads;
        engine = std::make_unique<engine::Engine>(backend);
        registerScene("DesktopAdScene", 901, [] { createObject("Main Camera")->addCamera(); });
        engine->boot("DesktopAdScene");
        ads.attach(*engine);
        Ads::setRewardedVideoEventHandler(
            [this](const std::string& name, const std::string&) { events.push_back(name); });
    }
    // Real time passes in the plug-in; events reach the game between frames.
    void pass(double seconds) {
        // Goes in steps of a tenth of a second, so pass(0.1) is exactly one frame. Over longer
        // times the rounding of the sum can add a step, so the tests keep some distance from the
        // moments they wait for.
        for (double t = 0; t < seconds; t += 0.1) engine->frame(0.1);
    }
    // Brings a test to where a video has just opened: load, wait a little longer than loading
    // takes, show, and one more frame in which onAdOpened is handed to the game.
    void openVideo() {
        ads.load("unit");
        pass(1.2);
        ASSERT_TRUE(ads.isReady());
        ads.show();
        pass(0.1);
    }
    // The order of these members matters. They are destroyed from the last to the first, so the
    // engine goes while the store and the ads it was given still exist, and the overlay goes
    // before the ads it refers to.
    NullStore store;
    SimulatedAds ads{true};
    desktop::AdOverlay overlay{ads};
    engine::Backend backend;
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::string> events;
};

TEST_F(AdOverlayTest, LoadsInAboutASecond) {
    EXPECT_FALSE(ads.isReady());
    ads.load("unit");
    // Drives the ads directly, without the engine. After 0.6 s the video is not ready and after
    // 1.1 s it is, so the loading time is held between the two without being fixed exactly.
    ads.tick(0.6);
    EXPECT_FALSE(ads.isReady());
    ads.tick(0.5);
    EXPECT_TRUE(ads.isReady());
    ads.show();
    EXPECT_FALSE(ads.isReady());  // one load, one video
    EXPECT_TRUE(ads.showing());
}

TEST_F(AdOverlayTest, NoVideosWhenTheNetworkHasNone) {
    SimulatedAds none(false);
    none.load("unit");
    // Several times longer than a load takes when there are videos, so the refusal is not a matter
    // of waiting. Showing without a video ready must leave the screen to the game.
    none.tick(5);
    EXPECT_FALSE(none.isReady());
    none.show();
    EXPECT_FALSE(none.showing());
}

TEST_F(AdOverlayTest, WatchedToTheEndRewardsBeforeClosing) {
    openVideo();
    EXPECT_EQ(events, std::vector<std::string>{"onAdOpened"});
    // Long enough to earn the reward. The video nevertheless stays up until it is closed, which is
    // why a press elsewhere is tried first.
    pass(5.0);
    ASSERT_TRUE(ads.rewardEarned());
    overlay.pointerDown({100, 100});  // not the close button
    EXPECT_TRUE(ads.showing());
    const Rect close = desktop::AdOverlay::closeButton();
    // Presses the middle of the button, wherever the overlay places it, so moving the button does
    // not break the test.
    overlay.pointerDown({close.x + close.w / 2, close.y + close.h / 2});
    EXPECT_FALSE(ads.showing());
    // Gives the game the frame in which the waiting events arrive. The reward must come before the
    // closing, so that a game which takes stock on onAdClosed already knows about it.
    pass(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"onAdOpened", "onRewarded", "onAdClosed"}));
}

TEST_F(AdOverlayTest, ClosedEarlyGivesNoReward) {
    openVideo();
    pass(2.5);
    // Escape works as the close button does. After 2.5 s the reward has not been earned yet, so
    // onRewarded must be absent from the list and not merely late.
    overlay.keyDown("Escape");
    EXPECT_FALSE(ads.showing());
    pass(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"onAdOpened", "onAdClosed"}));
}

TEST_F(AdOverlayTest, OverlayCoversTheGameWithCountdownAndCloseButton) {
    openVideo();
    pass(1.5);
    // The overlay is drawn into a list of its own, with no game below it, so the colours counted
    // further down can come from nothing else.
    engine::DrawList list;
    overlay.draw(list, dejaVu().get());
    const fs::path png = scratchDir() / "ad.png";
    std::string error;
    ASSERT_TRUE(desktop::renderListToPng(list, dejaVu().get(), png, &error)) << error;
    Image image = Image::load(png);
    const Rect close = desktop::AdOverlay::closeButton();
    // The close button is a light box in the top right corner.
    EXPECT_GT(image.count({close.x + 5, close.y + 5, 20, 20}, Color::rgb(101, 98, 115), 0.1f), 300);
    // White title, yellow countdown.
    EXPECT_GT(image.count({0, 300, 1920, 200}, Color::rgb(255, 255, 255)), 20000);
    // The amounts in these checks are lower limits, well under the size of the regions, so the
    // exact lettering and the number in the countdown are left free.
    EXPECT_GT(image.count({0, 540, 1920, 120}, Color::rgb(255, 230, 140)), 3000);
}

// --- Device services ---------------------------------------------------------------

TEST(DesktopDevice, DescribesTheMachine) {
    desktop::DesktopDevice device;
    EXPECT_FALSE(device.model().empty());
    EXPECT_FALSE(device.operatingSystem().empty());
    // rfind with a start of 0 can match at the beginning alone, so this asks whether the text
    // starts with "SDL ". No renderer has been set at this point.
    EXPECT_EQ(device.graphicsVersion().rfind("SDL ", 0), 0u);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    device.setRenderer(sdl);
    EXPECT_EQ(device.graphicsVersion(), "SDL software");
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    const LocalDateTime now = device.now();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The C library counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2
    // and needs both additions.
    EXPECT_EQ(now.year, local.tm_year + 1900);
    EXPECT_EQ(now.month, local.tm_mon + 1);
    EXPECT_EQ(now.day, local.tm_mday);
}

TEST(DesktopDevice, ShareCopiesToTheClipboardAndShowsANotice) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL's clipboard belongs to its video subsystem, so that has to be running, here with a
    // driver that needs no screen.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    desktop::DesktopDevice device;
    device.share("Zarvella", "I reached level 7! https://example.com/game");
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "Zarvella\nI reached level 7! https://example.com/game");
    // SDL_GetClipboardText returns memory that the caller has to give back with SDL_free.
    SDL_free(clip);
    EXPECT_EQ(device.notice(), "Copied to the clipboard");
    // Together with the next step this places the notice's end after 2.0 s and no later than 3.1
    // s.
    device.advance(2.0);
    EXPECT_FALSE(device.notice().empty());
    device.advance(1.1);
    EXPECT_TRUE(device.notice().empty());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The address goes to the desktop's opener as one argument, exactly as given: a shell
// would have run the command inside it.
TEST(DesktopDevice, OpensURLsWithoutAShell) {
    const fs::path dir = scratchDir();
    const fs::path record = dir / "opened.txt";
    const fs::path opener = dir / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string()
                          << ".part' && mv '" << record.string() << ".part' '" << record.string()
                          << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The directory goes in front, so this xdg-open is found before one the machine may have. The
    // old path stays behind it because the script itself needs mv.
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    // Holds a space, an ampersand, a semicolon and a command substitution. Passed through a shell
    // unquoted, it would be split into pieces and would create the file "ran", whose absence is
    // checked at the end.
    const std::string url =
        "mailto:help@example.com?subject=Hi there&body=a;b $(touch " + (dir / "ran").string() + ")";
    desktop::DesktopDevice device;
    device.openURL(url);
    setenv("PATH", oldPath.c_str(), 1);

    // The opener runs as a process of its own, so the test waits for its record, for 100 * 50 ms =
    // 5 s at most.
    for (int i = 0; i < 100 && !fs::exists(record); ++i) std::this_thread::sleep_for(50ms);
    std::ifstream in(record);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 1 in front is the argument count: the spaces in the address did not turn it into
    // several.
    EXPECT_EQ(got, "1|" + url);
    EXPECT_FALSE(fs::exists(dir / "ran"));
}

// Called by SDL in place of a motor. The userdata is the vector set on the virtual pad, and a
// return of 0 tells SDL that the rumble worked.
int SDLCALL recordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<std::vector<std::pair<Uint16, Uint16>>*>(userdata)->emplace_back(low, high);
    return 0;
}

TEST(DesktopDevice, VibrationRumblesOpenControllersForItsLength) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    std::vector<std::pair<Uint16, Uint16>> rumbles;
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = 6;
    pad.nbuttons = 15;
    pad.name = "Test pad";
    // SDL keeps this pointer for as long as the pad is attached, so the vector is declared before
    // the pad and the pad is detached before the test ends.
    pad.userdata = &rumbles;
    pad.Rumble = recordRumble;
    const int index = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(index, 0) << SDL_GetError();
    {
        desktop::DesktopDevice device;
        device.vibrate(300);  // no controller yet: nothing to do, nothing breaks
        EXPECT_TRUE(rumbles.empty());
        device.controllerAdded(index);
        // The same controller announced twice must be held once. Otherwise one vibration would
        // reach the pad two times and the counts below would be off.
        device.controllerAdded(index);
        EXPECT_EQ(device.controllerCount(), 1u);

        device.vibrate(150);
        ASSERT_EQ(rumbles.size(), 1u);
        EXPECT_GT(rumbles[0].first + rumbles[0].second, 0);
        const auto start = std::chrono::steady_clock::now();
        // SDL ends a rumble while it updates its controllers, so the loop has to keep updating.
        // Sleeping alone would never bring the second entry. The limit of 3 s keeps a failure from
        // hanging the test.
        while (rumbles.size() < 2 && std::chrono::steady_clock::now() - start < 3s) {
            SDL_GameControllerUpdate();
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_EQ(rumbles.size(), 2u);
        EXPECT_EQ(rumbles[1], std::make_pair(Uint16(0), Uint16(0)));
        // The clock is read after vibrate() has returned, so the measured time can fall slightly
        // short of the full 150 ms. The limit allows for that.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 140ms);

        device.vibrateStandard();
        EXPECT_EQ(rumbles.size(), 3u);
        // Removal goes by SDL's instance id, which stays with a device, while the adding above
        // went by its index in the current list of devices.
        device.controllerRemoved(SDL_JoystickGetDeviceInstanceID(index));
        EXPECT_EQ(device.controllerCount(), 0u);
    }
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// --- Audio -------------------------------------------------------------------------

TEST(OpenALAudio, WithoutADeviceTheGameRunsSilent) {
    // In this style the child process starts the test binary anew and does not carry on from a
    // fork, so it holds no threads or open devices from earlier OpenAL tests. It can then choose
    // an output that fails to open. Each audio call is made there once, and the exit code reports
    // whether the sound stayed silent and gave its reason.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // No output that can open: the wave writer has no file to write.
            setenv("ALSOFT_DRIVERS", "wave", 1);
            desktop::OpenALAudio audio;
            const ClipId clip =
                engine::Resources::get().addClip({"silent-test", 8000, {0.1f, 0.2f}});
            audio.play(1, clip, true, 1);
            audio.oneShot(clip, 1);
            audio.setVolume(1, 0.5f);
            audio.setListener(0.5f, true);
            audio.stop(1);
            std::exit(!audio.available() && !audio.isPlaying(1) &&
                              audio.silentReason() == "no audio device: the game runs silent"
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(OpenALAudio, PlaysStopsAndPausesWithTheListener) {
    ASSERT_TRUE(kNullAudio);
    desktop::OpenALAudio audio;
    if (!audio.available()) GTEST_SKIP() << "OpenAL has no null output here";
    // 22050 / 4 = 5512 samples at 22050 a second last a quarter of a second, and the waits below
    // are measured against that.
    engine::ClipData tone{"desktop-test-tone", 22050, std::vector<float>(22050 / 4, 0.25f)};
    const ClipId clip = engine::Resources::get().addClip(tone);
    audio.play(7, clip, false, 0.8f);
    EXPECT_TRUE(audio.isPlaying(7));
    audio.setListener(1, true);
    audio.advance(0.1);
    // More than twice the clip's length, so a sound that the paused listener did not hold would be
    // over by now.
    std::this_thread::sleep_for(600ms);
    EXPECT_TRUE(audio.isPlaying(7)) << "a paused listener holds the sound where it was";
    audio.setListener(1, false);
    audio.advance(0.1);
    // The null output plays in real time, so the test must really wait for the rest of the clip to
    // run out.
    std::this_thread::sleep_for(800ms);
    EXPECT_FALSE(audio.isPlaying(7)) << "a quarter-second clip ends";

    audio.play(8, clip, true, 1);
    // Over two lengths of the clip, which a sound that did not repeat could not fill.
    std::this_thread::sleep_for(600ms);
    EXPECT_TRUE(audio.isPlaying(8)) << "a looping clip goes on";
    audio.stop(8);
    EXPECT_FALSE(audio.isPlaying(8));
    for (int i = 0; i < 40; ++i) audio.oneShot(clip, 0.5f);  // more than there are voices
    // No sound was ever started under this number. Short sounds started by oneShot belong to no
    // source and must not make one look busy.
    EXPECT_FALSE(audio.isPlaying(99));
}

TEST(OpenALAudio, WhileQuietNoShortSoundStartsAndWhatPlayedGoesOnOnceBack) {
    ASSERT_TRUE(kNullAudio);
    desktop::OpenALAudio audio;
    if (!audio.available()) GTEST_SKIP() << "OpenAL has no null output here";
    // How time passes for the shared check: the audio's own clock is advanced by hand, while the
    // null output needs the same time to pass for real.
    test::expectQuietWhileHeld(audio, true, [&](double s) {
        audio.advance(s);
        std::this_thread::sleep_for(std::chrono::duration<double>(s));
    });
}

// A loop whose samples are still being made (the music, made while the game runs) does not hold
// the frame up: it counts as playing, takes its volume, and sounds once they are made; stopped or
// released first, it never starts.
TEST(OpenALAudio, ALoopStartsWhenItsSamplesAreMade) {
    ASSERT_TRUE(kNullAudio);
    desktop::OpenALAudio audio;
    if (!audio.available()) GTEST_SKIP() << "OpenAL has no null output here";
    auto& resources = engine::Resources::get();
    enum class Then { Plays, Stopped, Released };
    for (Then then : {Then::Plays, Then::Stopped, Then::Released}) {
        SCOPED_TRACE(int(then));
        int makes = 0;
        // The recipe is a promise of samples, and the counter shows when it is carried out. Each
        // round uses its own name, so it gets a clip that has not been made yet and not the
        // finished one from the round before.
        const ClipId clip =
            resources.addClip(engine::ClipRecipe{"desktop-test-later-" + std::to_string(int(then)),
                                                 22050,
                                                 22050,
                                                 [&makes] {
                                                     ++makes;
                                                     return std::vector<float>(22050, 0.25f);
                                                 },
                                                 {}});
        const std::uint32_t source = 20 + std::uint32_t(then);
        audio.play(source, clip, true, 0.5f);
        EXPECT_EQ(makes, 0) << "the frame does not make it";
        // A waiting loop has to count as playing, or a game that asks each frame whether its music
        // is on would start it again and again.
        EXPECT_TRUE(audio.isPlaying(source));
        audio.setVolume(source, 0.7f);
        audio.advance(1.0 / 60);
        EXPECT_TRUE(audio.isPlaying(source)) << "still waiting for its samples";
        if (then == Then::Stopped) audio.stop(source);
        if (then == Then::Released) audio.release(source);
        // Asking for the clip makes its samples here, on the test's own thread. This comes after
        // the stop or the release, so those two rounds show that a loop given up while waiting
        // does not start when its samples turn up.
        resources.clip(clip);
        for (int i = 0; i < 6; ++i) audio.advance(1.0 / 60);
        // One making, by the line above. The audio picks up the finished samples in the frames
        // just run and does not have them made a second time.
        EXPECT_EQ(makes, 1);
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(audio.isPlaying(source), then == Then::Plays);
        audio.release(source);
    }
}

// The page readies the menu's music during the boot: the device's copy made then is the one the
// menu's first play uses, and the clip is not made again.
TEST(OpenALAudio, APreparedLoopPlaysAtOnceFromTheCopyMadeAhead) {
    ASSERT_TRUE(kNullAudio);
    desktop::OpenALAudio audio;
    if (!audio.available()) GTEST_SKIP() << "OpenAL has no null output here";
    int makes = 0;
    const ClipId clip = engine::Resources::get().addClip(
        engine::ClipRecipe{"desktop-test-prepared",
                           22050,
                           22050,
                           [&makes] {
                               ++makes;
                               return std::vector<float>(22050, 0.25f);
                           },
                           {}});
    // Makes the samples first, so that prepare() has something to copy. The loop flag given to
    // prepare() is the same as the one play() gets, since it is the looping copy that is to be
    // reused.
    engine::Resources::get().clip(clip);
    audio.prepare(clip, true);
    audio.play(30, clip, true, 0.5f);
    audio.advance(1.0 / 60);
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(audio.isPlaying(30));
    EXPECT_EQ(makes, 1);
    audio.release(30);
}

// --- The game in a window --------------------------------------------------------

// The whole window loop on SDL's off-screen video driver: boot, frames, a screenshot
// at a given time, and the quit after `seconds`.
TEST(DesktopLoop, RunsFramesTakesTheScreenshotAndStopsOnTime) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const fs::path png = scratchDir() / "loop.png";
    desktop::WindowOptions options;
    options.seconds = 0.8;
    // Taken halfway through the run of 0.8 s, so the window has drawn frames by then and still has
    // time to write the picture before it quits.
    options.screenshots.push_back({0.4, png.string()});
    // A game of one scene, through the same door as the real one.
    struct BlockGame final : Game {
        NullStore store;
        std::optional<engine::Engine> engine;
        // Builds the engine from the audio, device and ads that the window hands over, with a
        // store of its own. It sits in an optional because those parts do not exist until the
        // window has been opened.
        engine::Engine& make(const Faces& f) override {
            return engine.emplace(engine::Backend{
                .audio = f.audio, .device = f.device, .store = &store, .ads = f.ads});
        }
        void boot() override {
            registerScene("DesktopLoopScene", 902, [&] {
                createObject("Main Camera")->addCamera().background = Color::rgb(0, 60, 0);
                Obj o = createObject("block");
                // Four units at 108 pixels put the block's middle at x = 960 - 432 = 528. With no
                // size given it is one unit wide, from 474 to 582, so the checked square from 488
                // to 568 lies within it.
                o->setPosition({-4, 0, 0});
                o->addSprite().color = Color::rgb(250, 250, 250);
            });
            engine->boot("DesktopLoopScene");
        }
        // The window's input function returns a bool, which this game has no use for, so the
        // lambda drops it.
        void frame(double dt, const std::function<bool()>& input) override {
            engine->frame(dt, [&] { input(); });
        }
        // Ends the engine at the window's request and not with the game object, which outlives
        // runWindow. The engine was built on parts that belong to the window.
        void end() override { engine.reset(); }
    } game;
    const int code = desktop::runWindow(options, dejaVu(), game);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    ASSERT_EQ(code, 0);
    Image image = Image::load(png);
    ASSERT_EQ(image.width, 1920);
    // One world unit is 108 canvas pixels; the block stands 4 units left of the centre.
    EXPECT_TRUE(image.all({960 - 432 - 40, 500, 80, 80}, Color::rgb(250, 250, 250)));
    EXPECT_TRUE(image.all({960 - 40, 500, 80, 80}, Color::rgb(0, 60, 0)));
}

#ifndef ZV_KEEP_LOADED
#define ZV_KEEP_LOADED ""
#endif

// The same for the window tests run inside this process: loaded for good now, those
// libraries stay mapped after SDL lets go of them.
const bool keptLoaded = [] {
    std::istringstream libraries(ZV_KEEP_LOADED);
    // The names are separated by white space, so a path must not contain any. RTLD_NODELETE is
    // what keeps a library mapped after its last close, and so the handle need not be stored. The
    // address sanitizer's own runtime is passed over.
    for (std::string library; libraries >> library;)
        if (library.find("libasan") == std::string::npos)
            dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();

// Runs a command through the shell, waits for it, and returns its exit code with everything it
// printed. The caller has to quote the arguments for the shell. The log is named after the process
// alone, so two runs at once from the same process would mix.
int runGame(const std::string& arguments, std::string* output) {
    const fs::path log = fs::temp_directory_path() / ("zv_desktop_run_" + std::to_string(getpid()));
    const std::string command = arguments + " >'" + log.string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(log);
    output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(log);
    // std::system returns a wait status and not the exit code itself. A command ended by a signal
    // gives -1, which no normal exit can, so it cannot be taken for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesktopGame, AChosenFontThatCannotBeUsedGivesWayToDejaVuWithAMessage) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const fs::path dir = scratchDir();
    // A font cut off in its tables, as a failed download leaves it.
    std::ifstream in(kFontPath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The first 3000 bytes keep the start of a real font file, so it looks like a font until its
    // tables are read. The other path in the loop does not exist at all.
    std::ofstream(dir / "cut.ttf", std::ios::binary) << bytes.substr(0, 3000);
    for (const std::string& font :
         {std::string("/nonexistent/DejaVu.ttf"), (dir / "cut.ttf").string()}) {
        SCOPED_TRACE(font);
        std::string output;
        // The window records its play in the data directory: the scratch one, not the tester's.
        const int code = runGame("ALSOFT_DRIVERS=null XDG_DATA_HOME='" + (dir / "data").string() +
                                     "' xvfb-run -a -s '-screen 0 1280x800x24' " +
                                     test::gameCommand() + " --seconds 0.5 --store '" +
                                     (dir / "store.db").string() + "' --option font=" + font,
                                 &output);
        // An unusable font must not stop the game. It still ends normally after its half second,
        // having named both the font it refused and the one it took.
        EXPECT_EQ(code, 0) << output;
        EXPECT_NE(output.find("cannot"), std::string::npos) << output;
        EXPECT_NE(output.find(font), std::string::npos) << output;
        EXPECT_NE(output.find("uses " + kFontPath + " instead"), std::string::npos) << output;
    }
}

// An X server without a GPU draws OpenGL on the processor: there the window is drawn by SDL's
// own software renderer, unless SDL_RENDER_DRIVER asks for another.
TEST(DesktopGame, StartsDrawsAndQuitsInAWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    struct Case {
        const char* environment;
        const char* drawnBy;
    };
    for (const Case& c :
         {Case{"", "SDL software"}, Case{"SDL_RENDER_DRIVER=opengl ", "SDL opengl"}}) {
        SCOPED_TRACE(c.drawnBy);
        // Each case has a directory of its own, so the recording read further down is the one from
        // this run and not from the other renderer's.
        const fs::path dir = scratchDir() / (c.environment[0] ? "asked" : "chosen");
        fs::create_directories(dir);
        const fs::path shot = dir / "window.png";
        std::string output;
        const int code =
            runGame(std::string(c.environment) + "ALSOFT_DRIVERS=null XDG_DATA_HOME='" +
                        (dir / "data").string() + "' XDG_CONFIG_HOME='" +
                        (dir / "config").string() + "' xvfb-run -a -s '-screen 0 1280x800x24' " +
                        test::gameCommand() + " --option reminders=off --seconds 2 --store '" +
                        (dir / "store.db").string() + "' --screenshot 1.5=" + shot.string(),
                    &output);
        EXPECT_EQ(code, 0) << output;
        // Without its first letter the word is found whether it is written "Error" or "error".
        EXPECT_EQ(output.find("rror"), std::string::npos) << output;
        Image image = Image::load(shot);
        ASSERT_EQ(image.width, 1920) << output;
        // Something was drawn: the frame is not one flat colour.
        const Color first = image.at(0, 0);
        // Fewer than 1866240 of the 2073600 pixels may resemble the top left one. The tight
        // tolerance of 0.02, about five steps, keeps a soft gradient from passing as one colour.
        EXPECT_LT(image.count({0, 0, 1920, 1080}, first, 0.02f), 1920 * 1080 * 9 / 10);
        // The play's recording names what drew it.
        std::string recorded;
        for (const auto& entry : fs::directory_iterator(dir / "data" / "zarvella" / "replays")) {
            std::ifstream in(entry.path());
            recorded.assign(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_NE(recorded.find(std::string("d gpu \"") + c.drawnBy + "\""), std::string::npos)
            << recorded.substr(0, 600);
    }
}

// What the window tells of the saved progress, in the game's own look. A second copy finds the
// progress owned by a first: it says so over the game and leaves by itself, writing nothing. A
// damaged file is told with where its copy is kept, and the game plays on from a fresh start.
TEST(DesktopGame, TheWindowTellsThePlayerWhatBecameOfTheProgress) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const fs::path dir = scratchDir();
    const fs::path file = dir / "store.db";
    // Runs the game once on the shared store and returns its trace, one parsed entry a line. The
    // name keeps the trace and the screenshot of the two runs apart, while the store file is the
    // same for both on purpose.
    auto window = [&](const std::string& name, const std::string& options) {
        std::string output;
        const int code =
            runGame("ALSOFT_DRIVERS=null XDG_DATA_HOME='" + (dir / "data").string() +
                        "' XDG_CONFIG_HOME='" + (dir / "config").string() +
                        "' xvfb-run -a -s '-screen 0 1280x800x24' " + test::gameCommand() +
                        " --option reminders=off --store '" + file.string() + "' --trace '" +
                        (dir / (name + ".jsonl")).string() +
                        "' --screenshot 1=" + (dir / (name + ".png")).string() + " " + options,
                    &output);
        EXPECT_EQ(code, 0) << output;
        std::vector<test::Json> lines;
        std::ifstream in(dir / (name + ".jsonl"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(test::Json::parse(line, nullptr, false));
        return lines;
    };
    // Collects the texts of the notices in the order they were shown. Entries without an "ev"
    // field get the default and are passed over.
    auto notices = [](const std::vector<test::Json>& lines) {
        std::vector<std::string> texts;
        for (const test::Json& e : lines)
            if (e.value("ev", "") == "notice") texts.push_back(e.value("text", ""));
        return texts;
    };
    // The panel's gold edges cross the middle column.
    auto goldInTheMiddle = [](const fs::path& png) {
        // One column of pixels is enough: a panel across the middle puts its top and bottom edges
        // into it. The expected 10 or more leaves the thickness of the edges open.
        return Image::load(png).count({960, 0, 1, 1080}, Color::rgb(255, 214, 90), 0.04f);
    };
    {
        // Held open while the game runs, so the second copy finds the progress taken. The braces
        // matter as well: they close this store before the file is opened again to read the total.
        SqliteStore first(file, SqliteStore::Making::AtOnce, SavedKeys::isSavedKey);
        first.set(SavedKeys::totalCoins, 4321);
        // The 60 s are an upper limit that should not be reached. The check of the last trace
        // entry shows that the copy left earlier, and its default of 99 makes an entry without a
        // time fail.
        const auto lines = window("open", "--seconds 60");
        ASSERT_EQ(notices(lines).size(), 1u);
        EXPECT_EQ(notices(lines)[0].rfind("Zarvella is already open", 0), 0u) << notices(lines)[0];
        ASSERT_FALSE(lines.empty());
        EXPECT_LT(lines.back().value("t", 99.0), 20) << "left by itself, long before 60 s";
        EXPECT_GE(goldInTheMiddle(dir / "open.png"), 10);
        // Written after the second copy has gone. Finding 4322 below shows that the first copy
        // still owned the file and that its progress was not replaced.
        first.set(SavedKeys::totalCoins, 4322);
    }
    EXPECT_EQ(SqliteStore(file).get(SavedKeys::totalCoins), 4322);

    // Replaces the database with plain text, which cannot be opened as one.
    std::ofstream(file, std::ios::trunc) << "not the game's progress";
    const auto lines = window("damaged", "--seconds 2");
    ASSERT_EQ(notices(lines).size(), 1u);
    const std::string told = notices(lines)[0];
    EXPECT_EQ(told.rfind("Saved progress was damaged: a fresh start", 0), 0u) << told;
    EXPECT_NE(told.find("kept as store.db.damaged-"), std::string::npos) << told;
    EXPECT_NE(told.find("\nin " + dir.string()), std::string::npos) << told;
    EXPECT_EQ(goldInTheMiddle(dir / "damaged.png"), 0) << "a strip, not a panel";
    // Opening the file once more must not move it aside again: the fresh start left a store that
    // can be read.
    EXPECT_FALSE(SqliteStore(file).movedTo().has_value());
}

// Without any font the window has nothing to draw its words with: the desktop's own message box
// says why, and the game waits on it (the player's OK) instead of vanishing. The font is hidden
// in a mount namespace of the game's own, which needs root.
TEST(DesktopGame, WithoutAnyFontAMessageBoxSaysWhy) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    // Tries the namespace as well as the user id, because a container may refuse it even to root.
    if (geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "hiding the font needs root and a mount namespace";
    const fs::path dir = scratchDir();
    const fs::path game = dir / "game.sh", script = dir / "nofont.sh";
    // Covers the default font with an empty device and asks for a font that does not exist, so
    // neither the wish nor the fallback can be met. The exec puts the game in the shell's place,
    // so it keeps the process number that the other script watches.
    std::ofstream(game) << "mount --bind /dev/null " << kFontPath << " && exec "
                        << test::gameCommand() << " --store " << (dir / "p.db").string()
                        << " --option font=/nowhere/font.ttf\n";
    // Starts the game in the background and looks at it after four seconds. Signal 0 delivers
    // nothing and just tells whether the process still exists, so "waiting" is printed if the
    // message box holds the game. It is then ended, since nobody is there to press OK.
    std::ofstream(script) << "unshare -m sh " << game.string() << " & game=$!\n"
                          << "sleep 4; kill -0 $game && echo waiting; kill $game; wait $game\n";
    std::string output;
    // The exit code is left aside because the script kills the game itself. What counts is the
    // text that was printed.
    runGame("ALSOFT_DRIVERS=null XDG_DATA_HOME='" + (dir / "data").string() +
                "' xvfb-run -a -s '-screen 0 1280x800x24' sh " + script.string(),
            &output);
    EXPECT_NE(output.find("waiting"), std::string::npos) << output;
    EXPECT_NE(output.find("cannot start without its font"), std::string::npos) << output;
    // The game's reason is printed as well as shown, so the words above do not prove that a box
    // appeared. That there was no complaint about showing one completes the check.
    EXPECT_EQ(output.find("cannot show a message box"), std::string::npos) << output;
}

}  // namespace
