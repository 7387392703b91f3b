/*
 * Draws a draw list with SDL's software renderer onto a surface in memory and turns the pixels
 * into a PNG file. renderToPng has the engine build the list and hands it to renderListToPng,
 * which gets packed RGB rows from renderListToPixels, encodes them and writes them out. When the
 * surface, the renderer, the encoding or the writing fails, false comes back and the reason goes
 * into the error string, if one was given.
 */
#include "backends/sdl/screenshot.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "backends/sdl/renderer_sdl.h"
#include "engine/engine.h"
#include "platform/ui.h"

namespace zv::desktop {

bool renderToPng(engine::Engine& engine, const std::string& path, std::string* error) {
    engine::DrawList list;
    engine.buildDrawList(list);
    return renderListToPng(list, engine.font(), path, error);
}

bool renderListToPixels(const engine::DrawList& list, const engine::Font* font, int width,
                        int height, std::vector<unsigned char>& rgb, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // A size outside 1 to 8192 is pulled to the nearer end, so 0 gives a side of one pixel, and
    // rgb has the clamped size, not the asked one.
    const int w = std::clamp(width, 1, 8192), h = std::clamp(height, 1, 8192);
    // SDL's software renderer needs no video driver, so this works with no display at all.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!surface) return fail(std::string("cannot make a frame surface: ") + SDL_GetError());
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
        SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
    if (!renderer) return fail(std::string("cannot make a software renderer: ") + SDL_GetError());
    {
        Renderer drawer(renderer.get());
        drawer.drawsInto([target = surface.get()] { return target; });
        drawer.draw(list, font);
        // SDL may queue draw calls; presenting flushes them, so that the surface holds the
        // finished frame before it is read.
        SDL_RenderPresent(renderer.get());
    }
    rgb.assign(std::size_t(w) * h * 3, 0);
    SDL_LockSurface(surface.get());
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, which may be more than w * 4.
        const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
        // Alpha is dropped: with w = 1920, the pixel at x = 2, y = 1 goes from byte 8 of its row
        // to byte 5766 of rgb.
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) rgb[(std::size_t(y) * w + x) * 3 + c] = row[x * 4 + c];
    }
    SDL_UnlockSurface(surface.get());
    return true;
}

bool renderListToPng(const engine::DrawList& list, const engine::Font* font,
                     const std::string& path, std::string* error, int width, int height) {
    std::vector<unsigned char> rgb;
    if (!renderListToPixels(list, font, width, height, rgb, error)) return false;
    // The same clamp as in renderListToPixels, so that w and h match the rows in rgb.
    const int w = std::clamp(width, 1, 8192), h = std::clamp(height, 1, 8192);
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // The PNG is made in memory and written with every step checked: a full disk must
    // not leave a cut-off file that passes for a picture.
    std::vector<unsigned char> png;
    auto append = [](void* out, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        auto* to = static_cast<std::vector<unsigned char>*>(out);
        to->insert(to->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 3, rgb.data(), w * 3))
        return fail("cannot encode the frame as PNG");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return fail("cannot write " + path + ": " + std::strerror(errno));
    // fwrite may only fill the stdio buffer; the flush makes a full disk show here.
    const bool written =
        std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    // Saved before fclose, which may change errno.
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        const int code = written ? errno : writeError;
        // What was cut off is no picture; a device (/dev/full) is left alone.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
        return fail("cannot write " + path + ": " + std::strerror(code));
    }
    return true;
}

}  // namespace zv::desktop
