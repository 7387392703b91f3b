#pragma once
// Pixel art as text: a sprite is a grid of characters, each one a palette index, and a
// skin is just another palette for the same grid.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources.h"

namespace zv::assets {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba&) const = default;
};

// 0xRRGGBB, opaque unless told otherwise.
constexpr Rgba hex(std::uint32_t rgb, std::uint8_t a = 255) {
    return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), a};
}

// Darkens (factor < 1) or lightens towards white (factor > 1), keeping alpha.
Rgba shade(Rgba c, float factor);
Rgba mix(Rgba a, Rgba b, float t);

// Maps grid characters to colours; '.' and every character never set stay clear.
class Palette {
  public:
    Palette& set(char key, Rgba colour) {
        colours_[static_cast<unsigned char>(key) & 127] = colour;
        return *this;
    }
    Rgba operator[](char key) const { return colours_[static_cast<unsigned char>(key) & 127]; }

  private:
    std::array<Rgba, 128> colours_{};
};

using Grid = std::vector<std::string>;  // rows from the top, one character per pixel

// Lays `top` over `base` at (dx, dy): every character of `top` other than '.' wins.
Grid overlay(Grid base, const Grid& top, int dx = 0, int dy = 0);
// Grows the grid by one pixel on each side and rings every filled pixel that touches clear
// space with `outline`, so silhouettes read against any backdrop.
Grid outlined(const Grid& grid, char outline);
// The same grid seen from the other side.
Grid mirrored(Grid grid);

engine::TextureData pixelTexture(std::string name, const Grid& grid, const Palette& palette);

}  // namespace zv::assets
