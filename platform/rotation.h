// Rotations as unit quaternions, made from Euler angles in degrees: a turn about y (yaw),
// then x (pitch), then z (roll) as seen from the object, the order scene files use.
#pragma once

#include "platform/vec3.h"

namespace cornered {

struct Rotation {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static Rotation FromEulerDegrees(const Vec3& euler);
    static Rotation AboutY(float degrees) { return FromEulerDegrees({0.0f, degrees, 0.0f}); }

    Rotation operator*(const Rotation& other) const;
    Vec3 Rotate(const Vec3& vector) const;
    Rotation Inverse() const { return {w, -x, -y, -z}; }
    // Euler angles in degrees, each in [0, 360), such that FromEulerDegrees gives this back.
    Vec3 ToEulerDegrees() const;
    bool IsIdentity() const { return w == 1.0f && x == 0.0f && y == 0.0f && z == 0.0f; }
};

}  // namespace cornered
