// Level backdrops and the parallax layers that scroll over them. Kept dim and cool so that the
// dragon, the aliens and the pick-ups stand out in front.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "assets/canvas.h"
#include "assets/generate.h"
#include "assets/noise.h"

namespace zv::assets {

namespace {

// The shapes below are placed in pixels of this frame. A new size would stretch the skies but
// leave the moon, sun and planets where they are.
constexpr int kWidth = 480, kHeight = 270;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// `at` runs from 0 (top row) to 1 (bottom row), and a list must be in rising order of it.
struct Stop {
    float at;
    Rgba colour;
};

Rgba gradient(std::initializer_list<Stop> stops, float t) {
    const Stop* prev = stops.begin();
    for (const Stop& s : stops) {
        if (t <= s.at) {
            // At or before the first stop there is nothing to mix with, and the division below
            // would be by zero.
            if (&s == prev) return s.colour;
            return mix(prev->colour, s.colour, (t - prev->at) / (s.at - prev->at));
        }
        prev = &s;
    }
    return prev->colour;
}

void sky(Canvas& c, std::initializer_list<Stop> stops) {
    for (int y = 0; y < c.height(); ++y) {
        // Dividing by height - 1 lets the last row reach exactly 1, the final stop.
        const Rgba row = gradient(stops, float(y) / (c.height() - 1));
        for (int x = 0; x < c.width(); ++x) c.set(x, y, row);
    }
}

// Stars thin out towards the horizon; a few big ones get a soft cross of light.
void stars(Canvas& c, int count, float horizon, std::uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        const float x = unit(hash(i, 1, seed)) * c.width();
        // The product of two draws crowds the stars towards the top: two draws of 0.5 put a star
        // at a quarter of `horizon`, not half.
        const float y = unit(hash(i, 2, seed)) * unit(hash(i, 3, seed)) * horizon;
        const float bright = 0.35f + 0.65f * unit(hash(i, 4, seed));
        const Rgba tint = mix(hex(0xffffff), hex(0xbcd4ff), unit(hash(i, 5, seed)));
        c.blend(int(x), int(y), tint, bright);
        // Brightness runs from 0.35 to 1, so this takes a draw above about 0.89. Arms that fall
        // off the canvas are dropped by blend().
        if (bright > 0.93f) {
            for (int d : {-1, 1}) {
                c.blend(int(x) + d, int(y), tint, 0.4f);
                c.blend(int(x), int(y) + d, tint, 0.4f);
            }
        }
    }
}

void glow(Canvas& c, float cx, float cy, float radius, Rgba colour) {
    c.fill(
        Box{cx - radius, cy - radius, cx + radius, cy + radius},
        [&](float x, float y) { return sdf::circle(x, y, cx, cy, radius); },
        [&](float x, float y) {
            // The alpha falls with the square of the nearness to the centre: halfway out it is a
            // quarter of the colour's own. Pixels on the soft edge can lie just past the radius,
            // where `t` is negative; squaring keeps the alpha from going below zero.
            const float t = 1 - sdf::length(x - cx, y - cy) / radius;
            return Rgba{colour.r, colour.g, colour.b, std::uint8_t(colour.a * t * t)};
        });
}

// A ridge line from noise: everything below it is painted, darker towards the bottom.
void ridge(Canvas& c, float base, float height, float scale, std::uint32_t seed, Rgba top,
           Rgba bottom, int period = 0) {
    for (int x = 0; x < c.width(); ++x) {
        // A larger `scale` samples the noise more slowly and gives broader hills.
        const float n = fractalNoise(x / scale, 0.5f, 4, seed, period);
        const float edge = base - n * height;
        for (int y = std::max(0, int(edge)); y < c.height(); ++y) {
            // The row the edge crosses is painted by the share below it: with the edge at 200.25,
            // row 200 gets 0.75 and row 201 gets all.
            const float cover = std::clamp(y + 1 - edge, 0.0f, 1.0f);
            // The floor of 1 keeps the division sound when the edge is at or below the canvas
            // bottom.
            const float t = (y - edge) / std::max(1.0f, c.height() - edge);
            c.blend(x, y, mix(top, bottom, std::clamp(t, 0.0f, 1.0f)), cover);
        }
    }
}

// Painted from back to front: each layer covers the earlier ones, so the stars must come before
// the moon and the ridges last.
engine::TextureData nightSky() {
    Canvas c(kWidth, kHeight);
    sky(c, {{0, hex(0x070a22)}, {0.6f, hex(0x18265a)}, {1, hex(0x34447e)}});
    stars(c, 260, 210, 11);
    glow(c, 372, 62, 70, hex(0xfff2c0, 60));
    c.fill(
        Box{340, 30, 404, 94}, [](float x, float y) { return sdf::circle(x, y, 372, 62, 26); },
        hex(0xfff4d2));
    // Craters in the moon's face. Each box is a pixel wider than its circle so that the soft edge
    // is not cut off.
    for (auto [x, y, r] : {std::array{362.f, 54.f, 6.f}, {380.f, 72.f, 4.f}, {383.f, 50.f, 3.f}}) {
        c.fill(
            Box{x - r - 1, y - r - 1, x + r + 1, y + r + 1},
            // Copies, not the bindings themselves: clang 14 (the browser build) cannot capture
            // those.
            [x = x, y = y, r = r](float px, float py) { return sdf::circle(px, py, x, y, r); },
            hex(0xdccfa8));
    }
    // The farther ridge is higher and lighter; the nearer, darker one is painted over its foot.
    ridge(c, 215, 60, 60, 21, hex(0x1e2a5c), hex(0x141c44));
    ridge(c, 248, 45, 35, 22, hex(0x0e1432), hex(0x080a1e));
    return c.texture("backdrop_0");
}

engine::TextureData sunset() {
    Canvas c(kWidth, kHeight);
    sky(c,
        {{0, hex(0x2a1450)}, {0.45f, hex(0x9a3a78)}, {0.72f, hex(0xf0705a)}, {1, hex(0xffb060)}});
    stars(c, 50, 70, 31);
    glow(c, 240, 180, 140, hex(0xffd080, 90));
    // A striped setting sun: the gaps widen towards the horizon.
    c.fill(
        Box{180, 120, 300, 240},
        [](float x, float y) {
            // Below row 165 the gap grows by a row every 7 rows, within stripes that repeat every
            // 9. At y = 200 it is 5 rows of 9; from y = 228 it fills the stripe and the disc is
            // gone. A distance of 1 gives no coverage in fill(). The paint's range, 126 to 234, is
            // the disc's full height.
            const float disc = sdf::circle(x, y, 240, 180, 54);
            const float gap = (y - 165) / 7;
            return gap > 0 && std::fmod(y - 165, 9.0f) < gap ? 1.0f : disc;
        },
        [](float, float y) { return mix(hex(0xfff2a0), hex(0xff7a50), (y - 126) / 108); });
    // Five thin clouds, 22 rows apart. Their corner radius equals their half height, so the ends
    // are fully round.
    for (int i = 0; i < 5; ++i) {
        const float y = 50 + i * 22, x = 40 + unit(hash(i, 7)) * 400,
                    w = 30 + unit(hash(i, 8)) * 50;
        c.fill(
            Box{x - w, y - 6, x + w, y + 6},
            [&](float px, float py) { return sdf::roundedBox(px, py, x, y, w, 3.5f, 3.5f); },
            hex(0xffb0a0, 70));
    }
    ridge(c, 222, 50, 70, 41, hex(0x5a2060), hex(0x3a1448));
    ridge(c, 252, 40, 40, 42, hex(0x2a0e34), hex(0x160620));
    return c.texture("backdrop_1");
}

engine::TextureData nebula() {
    Canvas c(kWidth, kHeight);
    const Rgba pink = hex(0x7a2a8a), blue = hex(0x243a9a);
    // The clouds are far smoother than a pixel, so the noise is sampled every fourth pixel and
    // blended in between.
    constexpr int kCell = 4, kCols = kWidth / kCell + 2, kRows = kHeight / kCell + 2;
    // The two spare columns and rows are for sample(), which also reads the next grid point each
    // way: y = 269 lies in cell 67 and reads row 68, the last of 69.
    std::vector<float> pinkNoise(kCols * kRows), blueNoise(kCols * kRows);
    for (int j = 0; j < kRows; ++j) {
        for (int i = 0; i < kCols; ++i) {
            const float x = float(i * kCell), y = float(j * kCell);
            // The wider divisor for x stretches the clouds sideways. Separate seeds, scales and an
            // offset keep the blue clouds from following the pink.
            pinkNoise[j * kCols + i] = fractalNoise(x / 120.0f, y / 90.0f, 4, 51);
            blueNoise[j * kCols + i] = fractalNoise(x / 90.0f + 9, y / 70.0f, 3, 52);
        }
    }
    // Blends the four grid points around a pixel, first along x, then along y. At x = 10 the cell
    // is 2 and tx is 0.5, midway between columns 2 and 3.
    auto sample = [&](const std::vector<float>& grid, int x, int y) {
        const int i = x / kCell, j = y / kCell;
        const float tx = float(x % kCell) / kCell, ty = float(y % kCell) / kCell;
        const float* row = &grid[j * kCols + i];
        const float top = row[0] + (row[1] - row[0]) * tx;
        const float bottom = row[kCols] + (row[kCols + 1] - row[kCols]) * tx;
        return top + (bottom - top) * ty;
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgba px = hex(0x05040f);
            // Noise under 0.45 adds no blue, 0.6 adds 0.3 and 0.75 or more stops at 0.6, which
            // leaves dark sky between the clouds. Pink goes over it with a higher threshold.
            px = mix(px, blue, std::clamp((sample(blueNoise, x, y) - 0.45f) * 2.0f, 0.0f, 0.6f));
            px = mix(px, pink, std::clamp((sample(pinkNoise, x, y) - 0.52f) * 2.0f, 0.0f, 0.5f));
            c.set(x, y, px);
        }
    }
    // Must follow the loop above, because set() replaces pixels and would wipe out the stars.
    stars(c, 420, kHeight, 53);
    // A ringed planet: the ring's back half is hidden behind the globe.
    auto ringShape = [](float x, float y) {
        // Stretches y by 3.2 about the planet's centre at row 80, so the circle of radius 46
        // becomes an ellipse about 14 pixels high each way. The stretch also steepens the distance
        // vertically; dividing by 1.5 takes back part of that.
        return sdf::ring(x, y * 3.2f - 80 * 2.2f, 110, 80, 46, 2.5f) / 1.5f;
    };
    // The whole ring goes down first, then the globe over it, then the front half again.
    c.fill(Box{50, 55, 170, 105}, ringShape, hex(0xd8b0ff, 160));
    c.fill(
        Box{75, 45, 145, 115}, [](float x, float y) { return sdf::circle(x, y, 110, 80, 30); },
        [](float x, float y) { return mix(hex(0x4ac0e0), hex(0x203070), (x - y + 40) / 90); });
    // Above row 80 the distance of 1 paints nothing, so only the front half crosses the globe.
    c.fill(
        Box{50, 80, 170, 105}, [&](float x, float y) { return y < 80 ? 1.0f : ringShape(x, y); },
        hex(0xd8b0ff, 200));
    return c.texture("backdrop_2");
}

engine::TextureData alienPlanet() {
    Canvas c(kWidth, kHeight);
    sky(c, {{0, hex(0x061c24)}, {0.55f, hex(0x0e4a4a)}, {1, hex(0x3a8a64)}});
    stars(c, 140, 150, 61);
    // A gas giant low in the sky, banded, and a small moon.
    c.fill(
        Box{240, 40, 480, 270}, [](float x, float y) { return sdf::circle(x, y, 380, 190, 120); },
        [](float x, float y) {
            // The inner sine bends the bands along x. `band` stays within 0 to 1, so the second
            // colour reaches at most 60 percent.
            const float band = 0.5f + 0.5f * std::sin(y / 9.0f + std::sin(x / 40.0f));
            return mix(hex(0x3a6a7a), hex(0x6aa890), band * 0.6f);
        });
    c.fill(
        Box{80, 30, 120, 70}, [](float x, float y) { return sdf::circle(x, y, 100, 50, 12); },
        hex(0xcff0d8));
    ridge(c, 226, 40, 50, 71, hex(0x145040), hex(0x0c3028));
    // Rock spires stand out of the near ground.
    for (int i = 0; i < 7; ++i) {
        // The shift of at most 30 is less than the 70 between spires, so they keep their order and
        // never overlap. The tips stand 30 to 80 pixels above row 250.
        const float x = 20 + i * 70 + unit(hash(i, 9)) * 30, h = 30 + unit(hash(i, 10)) * 50;
        c.fill(
            Box{x - 12, 250 - h, x + 12, 270},
            [&](float px, float py) {
                return sdf::triangle(px, py, x - 10, 262, x + 10, 262, x + 2, 250 - h);
            },
            hex(0x0a2a20));
    }
    // Painted after the spires to bury their feet, which end at row 262.
    ridge(c, 258, 18, 25, 72, hex(0x082018), hex(0x04100c));
    return c.texture("backdrop_3");
}

constexpr int kPanelWidth = 512, kPanelHeight = 128;

// Far hills: an outline that wraps at the panel's width so copies can sit side by side.
engine::TextureData hillsPanel() {
    Canvas c(kPanelWidth, kPanelHeight);
    auto height = [](float x, float phase) {
        // Each sine makes a whole number of waves (2, 5 and 11) across the panel, so the height at
        // x = 512 equals that at x = 0. A fractional count would leave a step at the seam.
        const float u = kTau * x / kPanelWidth;
        return 18 * std::sin(2 * u + phase) + 9 * std::sin(5 * u + 1 + phase) +
               4 * std::sin(11 * u + 2);
    };
    for (int x = 0; x < kPanelWidth; ++x) {
        // The sines add up to at most 31, so the far outline stays between rows 29 and 91 and the
        // nearer between about 66 and 110, inside the panel's 128.
        const float far = 60 - height(float(x), 0), nearer = 88 - 0.7f * height(float(x), 2);
        for (int y = 0; y < kPanelHeight; ++y) {
            // Pixels above both outlines stay clear, so what lies behind the panel shows through.
            c.blend(x, y, hex(0x28306a, 150), std::clamp(y + 1 - far, 0.0f, 1.0f));
            c.blend(x, y, hex(0x141a40, 210), std::clamp(y + 1 - nearer, 0.0f, 1.0f));
        }
    }
    return c.texture("bg_panel_0");
}

// Soft clouds; each puff is also drawn one panel-width to each side so the edges wrap.
engine::TextureData cloudsPanel() {
    Canvas c(kPanelWidth, kPanelHeight);
    for (int i = 0; i < 9; ++i) {
        const float cx = i * kPanelWidth / 9.0f + unit(hash(i, 1, 81)) * 30;
        const float cy = 40 + unit(hash(i, 2, 81)) * 50;
        for (int puff = 0; puff < 5; ++puff) {
            const float px = cx + (puff - 2) * 14 + unit(hash(i, puff, 82)) * 6;
            // Lifts the middle puff by 10 and its neighbours by 6, which heaps the cloud up in the
            // centre.
            const float py = cy - (puff == 2 ? 10 : puff % 2 * 6);
            const float r = 12 + unit(hash(i, puff, 83)) * 8;
            // A puff at x = 505 also lands at -7 and fills in the left edge. Dividing the distance
            // by 6 spreads the edge over six pixels, three each side of the radius, and the box's
            // margin of 8 leaves room for it.
            for (float shift : {-float(kPanelWidth), 0.0f, float(kPanelWidth)}) {
                const float x = px + shift;
                c.fill(
                    Box{x - r - 8, py - r - 8, x + r + 8, py + r + 8},
                    [&](float qx, float qy) { return sdf::circle(qx, qy, x, py, r) / 6; },
                    hex(0xffffff, 70));
            }
        }
    }
    return c.texture("bg_panel_1");
}

}  // namespace

// Both ways of making the art use this list, so a texture added here reaches makeBackdrops() and
// the sliced start alike, in the same order.
std::vector<TextureMaker> backdropMakers() {
    return {nightSky, sunset, nebula, alienPlanet, hillsPanel, cloudsPanel};
}

std::vector<engine::TextureData> makeBackdrops() {
    std::vector<engine::TextureData> out;
    for (const TextureMaker& make : backdropMakers()) out.push_back(make());
    return out;
}

}  // namespace zv::assets
