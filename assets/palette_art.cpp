/*
 * Turns character grids into RGBA texture data. Grids are first edited as text, by overlaying,
 * outlining or mirroring, and get their colours only in pixelTexture, which looks characters up in
 * a palette. Rows may differ in length: whatever lies past a row's end counts as '.', the clear
 * character.
 */
#include "assets/palette_art.h"

#include <algorithm>

namespace zv::assets {

namespace {

std::uint8_t channel(float v) {
    // Clamped before the cast, since a float outside a byte's range has no defined conversion; 255
    // + 0.5 still truncates to 255.
    return std::uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

std::size_t widthOf(const Grid& grid) {
    std::size_t w = 0;
    for (const auto& row : grid) w = std::max(w, row.size());
    return w;
}

char at(const Grid& grid, int x, int y) {
    if (y < 0 || y >= int(grid.size()) || x < 0 || x >= int(grid[y].size())) return '.';
    return grid[y][x];
}

}  // namespace

Rgba shade(Rgba c, float factor) {
    if (factor <= 1)
        return {channel(c.r * factor), channel(c.g * factor), channel(c.b * factor), c.a};
    // A factor of 1.35 goes 35% of the way to white; from 2 upwards the result is white.
    const float t = std::min(factor - 1, 1.0f);
    return mix(c, Rgba{255, 255, 255, c.a}, t);
}

Rgba mix(Rgba a, Rgba b, float t) {
    auto lerp = [t](std::uint8_t x, std::uint8_t y) { return channel(x + (y - x) * t); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

Grid overlay(Grid base, const Grid& top, int dx, int dy) {
    for (int y = 0; y < int(top.size()); ++y) {
        const int by = y + dy;
        if (by < 0 || by >= int(base.size())) continue;
        for (int x = 0; x < int(top[y].size()); ++x) {
            const int bx = x + dx;
            if (top[y][x] == '.' || bx < 0) continue;
            // Rows grow to the right when needed, the gap filled with clear; pixels that fall left
            // of, above or below the base are dropped.
            if (bx >= int(base[by].size())) base[by].resize(bx + 1, '.');
            base[by][bx] = top[y][x];
        }
    }
    return base;
}

Grid outlined(const Grid& grid, char outline) {
    const int w = int(widthOf(grid)) + 2, h = int(grid.size()) + 2;
    Grid out(h, std::string(w, '.'));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char c = at(grid, x - 1, y - 1);
            if (c != '.') {
                out[y][x] = c;
                continue;
            }
            // The output is shifted by one, so the source pixel is (x - 1, y - 1) and these are
            // its four side neighbours; diagonals don't count.
            const bool touches = at(grid, x - 2, y - 1) != '.' || at(grid, x, y - 1) != '.' ||
                                 at(grid, x - 1, y - 2) != '.' || at(grid, x - 1, y) != '.';
            if (touches) out[y][x] = outline;
        }
    }
    return out;
}

Grid mirrored(Grid grid) {
    const std::size_t w = widthOf(grid);
    for (auto& row : grid) {
        // Padding comes before the reversal to keep short rows aligned: "AB" in a grid 4 wide
        // becomes "..BA".
        row.resize(w, '.');
        std::reverse(row.begin(), row.end());
    }
    return grid;
}

engine::TextureData pixelTexture(std::string name, const Grid& grid, const Palette& palette) {
    engine::TextureData tex;
    tex.name = std::move(name);
    tex.width = int(widthOf(grid));
    tex.height = int(grid.size());
    tex.rgba.assign(std::size_t(tex.width) * tex.height * 4, 0);
    for (int y = 0; y < tex.height; ++y) {
        for (int x = 0; x < int(grid[y].size()); ++x) {
            const char key = grid[y][x];
            if (key == '.') continue;
            const Rgba c = palette[key];
            std::uint8_t* p = &tex.rgba[(std::size_t(y) * tex.width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    tex.smooth = false;
    return tex;
}

}  // namespace zv::assets
