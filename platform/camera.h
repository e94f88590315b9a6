// A perspective camera on a scene object: the object's world position and rotation are the
// camera's pose (looking along its +z, up along +y). Projects world points to screen pixels
// (origin bottom left) within its viewport, a rectangle in 0..1 screen units so a camera
// can be drawn as an inset.
#pragma once

#include "platform/component.h"
#include "platform/vec3.h"

namespace cornered {

struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

class Camera : public ClonableComponent<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    ViewportRect viewport;
    int depth = 0;  // cameras are drawn in increasing depth; higher lies on top

    // Screen pixels of a world point: x, y from the bottom left, z the distance in front of
    // the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The point in camera space: +z forward, +y up, +x right.
    Vec3 WorldToCameraSpace(const Vec3& world) const;
};

}  // namespace cornered
