/*
 * Supplies small vectors, rotations, colours, rectangles and easing helpers that are passed by
 * value and hold no shared state. Equality compares floats exactly, so values reached by different
 * arithmetic may differ.
 */
#pragma once
// Plain value types shared by every platform interface.

#include <algorithm>
#include <cmath>

namespace zv {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    // z may be left out, so {x, y} makes a point at depth 0.
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // No test for zero: dividing by 0 gives infinities or NaN.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Unlike the free lerp below, t is not clamped, so 1.5 goes half the distance past b.
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

// A rotation. Euler angles are in degrees and apply z first, then x, then y.
struct Quat {
    // The default is the identity, which turns nothing.
    float w = 1, x = 0, y = 0, z = 0;
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    Vec3 toEuler() const;
    // v' = q v q*, expanded.
    constexpr Vec3 rotate(Vec3 v) const {
        // Holds for unit quaternions. A half turn about z (w 0, z 1) takes (1, 0, 0) to t = (0, 2,
        // 0), and the last cross product adds (-2, 0, 0), giving (-1, 0, 0).
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    // The conjugate, which equals the inverse only at unit length.
    Quat inverse() const { return {w, -x, -y, -z}; }
    // Order matters: a * b turns by b first, then by a.
    constexpr Quat operator*(Quat o) const {
        return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
    }
    bool operator==(const Quat&) const = default;

  private:
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // Maps 0 to 255 onto 0 to 1 without clamping.
    static constexpr Color rgb(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool contains(Vec2 p) const {
        // The right and bottom edges are outside, so two rectangles sharing an edge never both
        // claim a point on it, and one of zero size contains nothing.
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
};

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    // t is held within 0 to 1, so the result does not overshoot b.
    return a + (b - a) * clamp01(t);
}
// Goes 0 → length → 0 as t grows, like a triangle wave.
inline float pingPong(float t, float length) {
    // length must not be 0, as fmod by 0 gives NaN. With length 2, t = 3 gives m = 3 and a result
    // of 1.
    float m = std::fmod(t, 2 * length);
    // fmod keeps the sign of t: with length 2, t = -1 gives -1, moved up to 3, so the wave also
    // runs evenly below zero.
    if (m < 0) m += 2 * length;
    return length - std::fabs(m - length);
}

}  // namespace zv
