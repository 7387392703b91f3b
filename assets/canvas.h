#pragma once
// Smooth art (backdrops, interface): shapes given by signed distance, edged with one pixel of
// anti-aliasing, composited over each other like layers of paint.

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "assets/palette_art.h"
#include "engine/resources.h"

namespace zv::assets {

struct Box {
    float x0, y0, x1, y1;
};

class Canvas {
  public:
    Canvas(int width, int height) : w_(width), h_(height), px_(std::size_t(width) * height) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Paints over the pixel with `coverage` (0..1) of the colour's own alpha.
    void blend(int x, int y, Rgba colour, float coverage);
    void set(int x, int y, Rgba colour);

    // Fills where `sdf(x, y)` (pixels, negative inside) is below zero, within `box`. `paint` is
    // a colour or a function of the pixel centre giving one.
    template <class Sdf, class Paint>
    void fill(Box box, Sdf&& sdf, Paint&& paint) {
        const int x0 = std::max(0, int(std::floor(box.x0))),
                  x1 = std::min(w_, int(std::ceil(box.x1)));
        const int y0 = std::max(0, int(std::floor(box.y0))),
                  y1 = std::min(h_, int(std::ceil(box.y1)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float fx = x + 0.5f, fy = y + 0.5f;
                const float coverage = std::clamp(0.5f - sdf(fx, fy), 0.0f, 1.0f);
                if (coverage <= 0) continue;
                if constexpr (std::is_invocable_v<Paint, float, float>) {
                    blend(x, y, paint(fx, fy), coverage);
                } else {
                    blend(x, y, paint, coverage);
                }
            }
        }
    }
    template <class Sdf, class Paint>
    void fill(Sdf&& sdf, Paint&& paint) {
        fill(Box{0, 0, float(w_), float(h_)}, sdf, paint);
    }

    engine::TextureData texture(std::string name, bool smooth = true) const;

  private:
    struct Pixel {
        float r = 0, g = 0, b = 0, a = 0;  // straight alpha
    };
    int w_, h_;
    std::vector<Pixel> px_;
};

// Signed distances in pixels, negative inside.
namespace sdf {
// Plain Euclidean length: std::hypot's overflow care costs a lot over a whole backdrop.
inline float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}
inline float circle(float x, float y, float cx, float cy, float r) {
    return length(x - cx, y - cy) - r;
}
inline float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    // A cheap approximation: exact on the axes, close enough for art elsewhere.
    const float k = length((x - cx) / rx, (y - cy) / ry);
    return (k - 1) * std::min(rx, ry);
}
inline float roundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
// A capsule around the segment a-b.
inline float segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return length(px - dx * t, py - dy * t) - r;
}
// A triangle with corners in either winding order.
float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
inline float ring(float x, float y, float cx, float cy, float r, float halfWidth) {
    return std::abs(length(x - cx, y - cy) - r) - halfWidth;
}
// A five-pointed star of outer radius r pointing up; `inner` is the inner radius as a share of r.
float star(float x, float y, float cx, float cy, float r, float inner);
inline float unite(float a, float b) {
    return std::min(a, b);
}
inline float subtract(float a, float b) {
    return std::max(a, -b);
}
inline float intersect(float a, float b) {
    return std::max(a, b);
}
}  // namespace sdf

}  // namespace zv::assets
