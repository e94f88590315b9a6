/*
 * Turns Euler angles into unit quaternions, chains and applies them, and reads the angles back.
 * FromEulerDegrees multiplies three single-axis turns, and ToEulerDegrees undoes exactly that
 * order, so the two must change together. Nothing here normalises a result.
 */
#include "platform/rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cornered {
namespace {

constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Adding 360 to a tiny negative such as -0.000001 rounds to exactly 360; this brings it back
    // to 0.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

Rotation AxisAngle(const Vec3& axis, float degrees) {
    const float half = degrees * DEGREES_TO_RADIANS * 0.5f;
    const float s = std::sin(half);
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

}  // namespace

Rotation Rotation::FromEulerDegrees(const Vec3& euler) {
    return AxisAngle({0, 1, 0}, euler.y) * AxisAngle({1, 0, 0}, euler.x) * AxisAngle({0, 0, 1}, euler.z);
}

Rotation Rotation::operator*(const Rotation& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Rotation::Rotate(const Vec3& v) const {
    // v' = v + 2w (q x v) + 2 q x (q x v)
    const Vec3 q{x, y, z};
    auto cross = [](const Vec3& a, const Vec3& b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Vec3 Rotation::ToEulerDegrees() const {
    // Inverse of Ry * Rx * Rz.
    constexpr float RADIANS_TO_DEGREES = 180.0f / std::numbers::pi_v<float>;
    // Rounding can push the value just past 1, where asin gives NaN.
    const float sinPitch = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::fabs(sinPitch) < 0.99999f) {
        yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Near straight up or down, yaw and roll share one axis, so roll stays 0 and yaw carries
        // both: pitch 90, yaw 30, roll 10 come back as yaw 20.
        yaw = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    }
    return {WrapDegrees(pitch * RADIANS_TO_DEGREES), WrapDegrees(yaw * RADIANS_TO_DEGREES),
            WrapDegrees(roll * RADIANS_TO_DEGREES)};
}

}  // namespace cornered
