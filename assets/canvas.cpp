/*
 * Composites painted pixels and turns them into a finished texture, and measures the two shapes
 * too long for the header. Canvas::fill() turns a shape's distance into coverage and passes it to
 * blend(), which lays the colour over what is there. Pixels stay in floating point until texture()
 * rounds them, so many thin layers do not pile up rounding errors.
 */
#include "assets/canvas.h"

namespace zv::assets {

void Canvas::blend(int x, int y, Rgba colour, float coverage) {
    // Shapes may hang over the canvas edge; the parts outside are dropped before the index is
    // formed.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Pixel& p = px_[std::size_t(y) * w_ + x];
    const float a = colour.a / 255.0f * coverage;
    const float out = a + p.a * (1 - a);
    // Clear over clear has no colour, and the divisions below would be by zero.
    if (out <= 0) return;
    const float keep = p.a * (1 - a);
    // Dividing by the joint alpha keeps the colour undimmed: red at half coverage on a clear pixel
    // stays 255 with alpha 0.5.
    p.r = (colour.r * a + p.r * keep) / out;
    p.g = (colour.g * a + p.g * keep) / out;
    p.b = (colour.b * a + p.b * keep) / out;
    p.a = out;
}

// Replaces the pixel, alpha included, where blend() would mix.
void Canvas::set(int x, int y, Rgba colour) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[std::size_t(y) * w_ + x] = {float(colour.r), float(colour.g), float(colour.b),
                                    colour.a / 255.0f};
}

engine::TextureData Canvas::texture(std::string name, bool smooth) const {
    engine::TextureData tex;
    tex.name = std::move(name);
    tex.width = w_;
    tex.height = h_;
    tex.smooth = smooth;
    tex.rgba.resize(px_.size() * 4);
    for (std::size_t i = 0; i < px_.size(); ++i) {
        const Pixel& p = px_[i];
        // Colour is held as 0 to 255 but alpha as 0 to 1. Adding 0.5 rounds to nearest, and
        // clamping first keeps the result within a byte.
        tex.rgba[i * 4 + 0] = std::uint8_t(std::clamp(p.r, 0.0f, 255.0f) + 0.5f);
        tex.rgba[i * 4 + 1] = std::uint8_t(std::clamp(p.g, 0.0f, 255.0f) + 0.5f);
        tex.rgba[i * 4 + 2] = std::uint8_t(std::clamp(p.b, 0.0f, 255.0f) + 0.5f);
        tex.rgba[i * 4 + 3] = std::uint8_t(std::clamp(p.a, 0.0f, 1.0f) * 255 + 0.5f);
    }
    return tex;
}

namespace sdf {

float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    // Distance to the nearest edge, signed by which side of all three edges the point is on.
    auto edge = [&](float px0, float py0, float px1, float py1) {
        const float ex = px1 - px0, ey = py1 - py0, wx = x - px0, wy = y - py0;
        // The clamp holds the nearest point between the two corners, which must differ or the
        // division is by zero.
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        return length(wx - ex * t, wy - ey * t);
    };
    const float d = std::min({edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)});
    auto side = [&](float px0, float py0, float px1, float py1) {
        return (px1 - px0) * (y - py0) - (py1 - py0) * (x - px0);
    };
    const float s0 = side(ax, ay, bx, by), s1 = side(bx, by, cx, cy), s2 = side(cx, cy, ax, ay);
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return inside ? -d : d;
}

float star(float x, float y, float cx, float cy, float r, float inner) {
    // Folds the plane into one tenth of the star, then measures to the edge from tip to notch.
    constexpr float k1x = 0.809016994f, k1y = -0.587785252f;
    constexpr float k2x = -k1x, k2y = k1y;
    // Mirrors the right half onto the left and turns y upwards, so the tip points up.
    float px = std::abs(x - cx), py = cy - y;
    float d = std::max(k1x * px + k1y * py, 0.0f);
    px -= 2 * d * k1x, py -= 2 * d * k1y;
    d = std::max(k2x * px + k2y * py, 0.0f);
    px -= 2 * d * k2x, py -= 2 * d * k2y;
    px = std::abs(px);
    py -= r;
    // The vector from tip to notch, the tip now being the origin. With r = 10 and inner = 0.5 it
    // is about (2.9, -6.0).
    const float bax = inner * -k1y * r, bay = inner * k1x * r - r;
    const float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
    const float len = length(px - bax * h, py - bay * h);
    return py * bax - px * bay > 0 ? len : -len;
}

}  // namespace sdf

}  // namespace zv::assets
