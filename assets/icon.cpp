// The application icon: the dragon of the first skin on a rounded night-blue tile with a
// golden rim, the same at every size from the window's title bar to the launcher.

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "assets/canvas.h"
#include "engine/resources.h"

namespace zv::assets {

engine::TextureData appIcon(int size) {
    // The texture's name uses the clamped size: a request for 4 yields "app_icon_8".
    size = std::clamp(size, 8, 1024);
    // Registers the dragon if nothing has yet; once the art is registered this returns at once.
    makeAll();
    auto& resources = engine::Resources::get();
    const engine::TextureData* dragon =
        resources.texture(resources.textureNamed(dragonTexture(0, 0)));

    Canvas canvas(size, size);
    const float s = float(size), half = s / 2;
    const float corner = s * 0.2f;
    canvas.fill(
        [&](float x, float y) { return sdf::roundedBox(x, y, half, half, half, half, corner); },
        [&](float, float y) { return mix(hex(0x2a2f78), hex(0x0c0e28), y / s); });
    // At least one pixel, so that the rim survives at small sizes; at 256 it is 8.
    const float rim = std::max(1.0f, s / 32);
    canvas.fill(
        [&](float x, float y) {
            // Centres the rim's band one rim width inside the tile's edge: at size 256 it runs
            // from 4 to 12 pixels in.
            const float d = sdf::roundedBox(x, y, half, half, half, half, corner);
            return std::abs(d + rim) - rim / 2;
        },
        hex(0xffd65a));

    // The sprite, shrunk by averaging the pixels each icon pixel covers (premultiplied, so
    // that clear pixels darken nothing), and centred inside the rim.
    if (dragon && dragon->width > 0) {
        const float box = s * 0.8f;
        // Fits the longer side into 80 percent of the icon and keeps the proportions.
        const float scale = box / float(std::max(dragon->width, dragon->height));
        const float w = dragon->width * scale, h = dragon->height * scale;
        const float left = (s - w) / 2, top = (s - h) / 2;
        for (int y = int(top); y < int(std::ceil(top + h)); ++y)
            for (int x = int(left); x < int(std::ceil(left + w)); ++x) {
                // The icon pixel's footprint in sprite pixels: at scale 0.25 it is 4 by 4. The
                // loops below cut it to the sprite's bounds.
                const float sx0 = (x - left) / scale, sx1 = (x + 1 - left) / scale;
                const float sy0 = (y - top) / scale, sy1 = (y + 1 - top) / scale;
                float r = 0, g = 0, b = 0, a = 0, area = 0;
                for (int v = std::max(0, int(sy0));
                     v < std::min(dragon->height, int(std::ceil(sy1))); ++v)
                    for (int u = std::max(0, int(sx0));
                         u < std::min(dragon->width, int(std::ceil(sx1))); ++u) {
                        // The area this sprite pixel shares with the footprint: 1 when wholly
                        // inside, less along its borders.
                        const float cover = (std::min(sx1, u + 1.0f) - std::max(sx0, float(u))) *
                                            (std::min(sy1, v + 1.0f) - std::max(sy0, float(v)));
                        const std::uint8_t* p =
                            &dragon->rgba[(std::size_t(v) * dragon->width + u) * 4];
                        const float alpha = p[3] / 255.0f * cover;
                        r += p[0] * alpha, g += p[1] * alpha, b += p[2] * alpha, a += alpha;
                        area += cover;
                    }
                // A clear footprint has no colour to recover, and dividing by `a` would fail.
                if (a <= 0 || area <= 0) continue;
                // Dividing by the summed alpha undoes the weighting. The colour is opaque because
                // the mean alpha goes in as coverage below.
                const Rgba colour{std::uint8_t(std::lround(r / a)),
                                  std::uint8_t(std::lround(g / a)),
                                  std::uint8_t(std::lround(b / a)), 255};
                canvas.blend(x, y, colour, std::min(1.0f, a / area));
            }
    }
    return canvas.texture("app_icon_" + std::to_string(size));
}

}  // namespace zv::assets
