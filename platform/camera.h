// A perspective camera on a scene object: the object's world position and rotation are the
// camera's pose (looking along its +z, up along +y). Projects world points to screen pixels
// (origin bottom left) within its viewport, a rectangle in 0..1 screen units so a camera
// can be drawn as an inset. The view may be off-centre: its middle shifted across the
// viewport without turning the camera, as a larger viewport's part would show it.
#pragma once

#include "platform/component.h"
#include "platform/mat4.h"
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
    // Where the view's middle falls, in halves of the viewport from its centre.
    float centerShiftX = 0.0f;
    float centerShiftY = 0.0f;

    // Camera space to clip space on a viewport of this width-to-height ratio.
    Mat4 Projection(float aspect) const;

    // Screen pixels of a world point: x, y from the bottom left, z the distance in front of
    // the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The point in camera space: +z forward, +y up, +x right.
    Vec3 WorldToCameraSpace(const Vec3& world) const;
};

}  // namespace cornered
