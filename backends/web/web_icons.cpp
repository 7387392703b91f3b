// Writes the page's home-screen icons from the game's own art: the dragon of the first
// skin over the first level's sky, in crisp pixels. Usage: make_icons DIR SIZE...

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "engine/resources.h"

namespace {

using zv::engine::Resources;
using zv::engine::TextureData;

const TextureData* named(const std::string& name) {
    return Resources::get().texture(Resources::get().textureNamed(name));
}

// The pixel of `t` at (u, v) in 0..1, nearest.
const std::uint8_t* at(const TextureData& t, float u, float v) {
    const int x = std::clamp(int(u * t.width), 0, t.width - 1);
    const int y = std::clamp(int(v * t.height), 0, t.height - 1);
    return &t.rgba[std::size_t(y * t.width + x) * 4];
}

std::vector<std::uint8_t> icon(int size, const TextureData& sky, const TextureData& dragon) {
    std::vector<std::uint8_t> out(std::size_t(size) * size * 4);
    // The dragon fills most of the square, centred, its aspect kept.
    const float span = size * 0.8f;
    const float scale = span / float(std::max(dragon.width, dragon.height));
    const float w = dragon.width * scale, h = dragon.height * scale;
    const float left = (size - w) / 2, top = (size - h) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The middle of the sky: a square cut from the wide backdrop.
            const float u = 0.5f + (float(x) / size - 0.5f) * sky.height / sky.width;
            const std::uint8_t* back = at(sky, u, float(y) / size);
            std::uint8_t* px = &out[std::size_t(y * size + x) * 4];
            float r = back[0], g = back[1], b = back[2];
            if (x >= left && x < left + w && y >= top && y < top + h) {
                const std::uint8_t* d = at(dragon, (x - left) / w, (y - top) / h);
                const float a = d[3] / 255.0f;
                r = r * (1 - a) + d[0] * a;
                g = g * (1 - a) + d[1] * a;
                b = b * (1 - a) + d[2] * a;
            }
            px[0] = std::uint8_t(r), px[1] = std::uint8_t(g), px[2] = std::uint8_t(b), px[3] = 255;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons DIR SIZE...\n");
        return 2;
    }
    zv::assets::makeAll();
    const TextureData* sky = named("backdrop_0");
    const TextureData* dragon = named(zv::assets::dragonTexture(0, 0));
    if (!sky || !dragon) {
        std::fprintf(stderr, "make_icons: the art has no backdrop_0 or dragon\n");
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) continue;
        const std::vector<std::uint8_t> pixels = icon(size, *sky, *dragon);
        const std::string path = std::string(argv[1]) + "/icon-" + argv[i] + ".png";
        if (!stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
