// Small column-major 4 x 4 matrices for transforms and the renderer, in the engine's camera
// convention: +x right, +y up, +z forward (into the screen), so a point's depth is its
// camera-space z.
#pragma once

#include <array>
#include <cmath>
#include <numbers>

#include "platform/rotation.h"
#include "platform/vec3.h"

namespace cornered {

// A default-made matrix is the identity, so the builders below write only the elements that
// differ. Vectors are columns: in `a * b`, b acts on the point first and a second.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major

    // Columns lie one after another in `m`: At(0, 3), the x translation, is m[3 * 4 + 0] = m[12].
    float& At(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float At(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }

    Mat4 operator*(const Mat4& other) const {
        Mat4 result;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) sum += At(r, k) * other.At(k, c);
                result.At(r, c) = sum;
            }
        }
        return result;
    }

    // Takes the point's w as 1 and ignores the bottom row, so there is no perspective divide; the
    // result is a finished point only for matrices whose bottom row is 0, 0, 0, 1.
    Vec3 TransformPoint(const Vec3& p) const {
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    }
    // Leaves out the translation column, so directions and offsets turn and scale but do not move.
    Vec3 TransformVector(const Vec3& v) const {
        return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
                At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
    }

    static Mat4 Translation(const Vec3& t) {
        Mat4 result;
        result.At(0, 3) = t.x;
        result.At(1, 3) = t.y;
        result.At(2, 3) = t.z;
        return result;
    }
    static Mat4 Scale(const Vec3& s) {
        Mat4 result;
        result.At(0, 0) = s.x;
        result.At(1, 1) = s.y;
        result.At(2, 2) = s.z;
        return result;
    }
    // Each column is where the rotation sends one axis, so multiplying by the matrix gives the
    // same result as rotating the vector.
    static Mat4 FromRotation(const Rotation& q) {
        const Vec3 x = q.Rotate({1, 0, 0});
        const Vec3 y = q.Rotate({0, 1, 0});
        const Vec3 z = q.Rotate({0, 0, 1});
        Mat4 result;
        result.At(0, 0) = x.x;
        result.At(1, 0) = x.y;
        result.At(2, 0) = x.z;
        result.At(0, 1) = y.x;
        result.At(1, 1) = y.y;
        result.At(2, 1) = y.z;
        result.At(0, 2) = z.x;
        result.At(1, 2) = z.y;
        result.At(2, 2) = z.z;
        return result;
    }
    // Turns about one axis by an angle in radians (right-hand rule about the axis).
    static Mat4 RotationX(float radians) {
        Mat4 result;
        const float c = std::cos(radians), s = std::sin(radians);
        result.At(1, 1) = c;
        result.At(1, 2) = -s;
        result.At(2, 1) = s;
        result.At(2, 2) = c;
        return result;
    }
    // The minus sign sits below the diagonal here, unlike in the X and Z turns: a quarter turn
    // takes +z to +x and +x to -z.
    static Mat4 RotationY(float radians) {
        Mat4 result;
        const float c = std::cos(radians), s = std::sin(radians);
        result.At(0, 0) = c;
        result.At(0, 2) = s;
        result.At(2, 0) = -s;
        result.At(2, 2) = c;
        return result;
    }
    static Mat4 RotationZ(float radians) {
        Mat4 result;
        const float c = std::cos(radians), s = std::sin(radians);
        result.At(0, 0) = c;
        result.At(0, 1) = -s;
        result.At(1, 0) = s;
        result.At(1, 1) = c;
        return result;
    }
    static Mat4 TRS(const Vec3& position, const Rotation& rotation, const Vec3& scale) {
        // Scale acts first, then rotation, then translation. With position (5, 0, 0), no rotation
        // and scale 2, the point (1, 0, 0) becomes (2, 0, 0) and then (7, 0, 0).
        return Translation(position) * FromRotation(rotation) * Scale(scale);
    }
    // The projection that matches Camera::WorldToScreenPoint: depth is camera-space z.
    static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
        // Dividing by 360 halves the angle as it turns degrees into radians: 90 degrees gives
        // tan(45 degrees) = 1 and a focal of 1.
        const float focal = 1.0f / std::tan(verticalFovDegrees * std::numbers::pi_v<float> / 360.0f);
        Mat4 result;
        // Clears the identity's diagonal, since At(3, 3) must be 0 for w to be the depth alone.
        result.m.fill(0.0f);
        result.At(0, 0) = focal / aspect;
        result.At(1, 1) = focal;
        // After the divide by w, the near plane lands on -1 and the far plane on 1. With near 1
        // and far 3 the two terms are 2 and -3: depth 1 gives -1 / 1, depth 3 gives 3 / 3. The
        // planes must differ.
        result.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
        result.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
        result.At(3, 2) = 1.0f;
        return result;
    }
    // Pixels (origin bottom left) to clip space.
    static Mat4 Ortho(float width, float height) {
        Mat4 result;
        // With a width of 800, x = 0 maps to -1, 400 to 0 and 800 to 1. Width and height must not
        // be zero.
        result.At(0, 0) = 2.0f / width;
        result.At(1, 1) = 2.0f / height;
        result.At(2, 2) = -1.0f;
        result.At(0, 3) = -1.0f;
        result.At(1, 3) = -1.0f;
        return result;
    }
};

inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }
inline Vec3 Normalized(const Vec3& v) {
    const float length = Length(v);
    // A vector too short to have a reliable direction becomes +y, which avoids dividing by zero.
    return length > 1e-6f ? v * (1.0f / length) : Vec3{0.0f, 1.0f, 0.0f};
}

}  // namespace cornered
