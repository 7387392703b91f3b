// SDL's software renderer draws a window's frames one over the last: a frame must come out
// as it would on a fresh output whatever was drawn before it (it clears only the bars when
// the backdrop covers the rest), and art held in the window's own pixel layout must give
// the pixels that art converted on its way would.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "backends/sdl/renderer_sdl.h"
#include "engine/engine.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using RendererPtr = std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)>;

// An output as a window has one: its pixels, SDL's software renderer on them, ours on that.
struct Output {
    Output(int w, int h, Uint32 format)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), SDL_FreeSurface),
          sdl(SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer),
          renderer(std::make_unique<desktop::Renderer>(sdl.get())) {
        renderer->drawsInto([s = surface.get()] { return s; });
    }
    // Every pixel as 0xRRGGBB, whatever the layout.
    std::vector<std::uint32_t> pixels() const {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                                  std::size_t(y) * surface->pitch;
                Uint32 p = 0;
                std::memcpy(&p, row + x * 4, 4);
                Uint8 r, g, b;
                SDL_GetRGB(p, surface->format, &r, &g, &b);
                out.push_back(std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b);
            }
        return out;
    }
    SurfacePtr surface;
    RendererPtr sdl;
    std::unique_ptr<desktop::Renderer> renderer;
};

// The first pixel at which two frames differ by more than `slack` in a channel, said where
// it is; empty when none does.
std::string firstDifference(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b, int width, int slack = 0) {
    const auto apart = [slack](std::uint32_t p, std::uint32_t q) {
        for (int shift : {0, 8, 16})
            if (std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)) > slack) return true;
        return false;
    };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (apart(a[i], b[i])) {
            char text[96];
            std::snprintf(text, sizeof text, "at (%d, %d): %06x, not %06x", int(i % width),
                          int(i / width), a[i], b[i]);
            return text;
        }
    return a.size() == b.size() ? "" : "the sizes differ";
}

// The menu, the level map over it, the menu again, a play and its pause menu: frames of
// real screens drawn in turn into one window, each compared with the same frame drawn on
// a fresh output in the window's layout and on one whose art is converted as it is copied.
TEST(RendererFrames, EachFrameComesOutAsOnAFreshOutput) {
    const char* script =
        "1.2 press LevelsShowBtnFunc\n2.6 press LevelsHideBtnFunc\n3.4 press PlayBtnFunc\n"
        "4 touch down\n4.6 touch up\n5.5 press pauseButton\n";
    const double moments[] = {0.5, 1, 2, 2.3, 3, 3.8, 4.3, 5, 6};
    // 16:9, a phone held sideways and a tablet, which the sky fills, and a square screen
    // with bars above and below.
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{1280, 960},
                        std::pair{1000, 1000}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const auto dir = test::makeTempDir();
        const std::filesystem::path file = *dir / "script.txt";
        std::ofstream(file) << script;
        app::RunOptions options;
        options.headless = true;
        options.seed = 5;
        options.commandFile = file.string();
        options.store = (*dir / "progress.db").string();
        options.seconds = 6.5;
        for (double t : moments) options.screenshots.push_back({t, "frame"});

        Output window(w, h, SDL_PIXELFORMAT_RGB888);
        engine::DrawList list;
        int frames = 0;
        const int code = app::runHeadless(
            options, [&](engine::Engine& engine, const std::string&, std::string*) {
                list.clear();
                engine.buildDrawList(list);
                window.renderer->draw(list, engine.font());
                Output fresh(w, h, SDL_PIXELFORMAT_RGB888);
                fresh.renderer->draw(list, engine.font());
                Output converted(w, h, SDL_PIXELFORMAT_ABGR8888);
                converted.renderer->draw(list, engine.font());
                const std::string when = "the frame at " + std::to_string(engine.unscaledTime());
                EXPECT_EQ(firstDifference(window.pixels(), fresh.pixels(), w), "")
                    << when << ", drawn over the one before it";
                // SDL's blending loops for one layout and another round apart by a level a layer.
                EXPECT_EQ(firstDifference(fresh.pixels(), converted.pixels(), w, 4), "")
                    << when << ", in the window's layout against converted art";
                ++frames;
                return true;
            });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(frames, int(std::size(moments)));
    }
}

}  // namespace
}  // namespace zv
