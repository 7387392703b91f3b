/*
 * Converts between Euler angles in degrees and quaternions, with the angles coming back in the
 * range from 0 up to 360.
 */
#include "platform/math.h"

namespace zv {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// The axis must have unit length for a unit result. A turn of 90 degrees about y gives w = y =
// 0.7071, from the half angle of 45.
Quat axisAngle(float ax, float ay, float az, float degrees) {
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {std::cos(half), ax * s, ay * s, az * s};
}

float normalisedDegrees(float d) {
    d = std::fmod(d, 360.0f);
    // std::fmod keeps the sign, so -90 becomes 270 here.
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;
    return d;
}
}  // namespace

Quat Quat::euler(Vec3 d) {
    // z first, then x, then y.
    return axisAngle(0, 1, 0, d.y) * axisAngle(1, 0, 0, d.x) * axisAngle(0, 0, 1, d.z);
}

Vec3 Quat::toEuler() const {
    // Rounding can push the sine just past 1, where std::asin would return NaN.
    float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) > 0.9999f) {
        // Looking straight up or down: fold the z turn into y.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    } else {
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    }
    return {normalisedDegrees(ex * kRadToDeg), normalisedDegrees(ey * kRadToDeg),
            normalisedDegrees(ez * kRadToDeg)};
}

}  // namespace zv
