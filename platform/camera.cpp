/*
 * Takes world points through camera space to screen pixels, and builds the projection matrix for
 * drawing. Both paths read the same field of view and centre shift, so a change to one needs the
 * same change in the other.
 */
#include "platform/camera.h"

#include <cmath>
#include <numbers>

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace cornered {

Vec3 Camera::WorldToCameraSpace(const Vec3& world) const {
    const SceneObject& object = Owner();
    // The object's scale is left out, so depths stay in world units.
    return object.WorldRotation().Inverse().Rotate(world - object.Position());
}

Mat4 Camera::Projection(float aspect) const {
    Mat4 projection = Mat4::Perspective(fieldOfView, aspect, nearPlane, farPlane);
    // Clip w is the depth: these add the shift after the divide.
    projection.At(0, 2) = centerShiftX;
    projection.At(1, 2) = centerShiftY;
    return projection;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 view = WorldToCameraSpace(world);
    const Engine& engine = GetEngine();
    const float viewportWidth = viewport.width * static_cast<float>(engine.ScreenWidth());
    const float viewportHeight = viewport.height * static_cast<float>(engine.ScreenHeight());
    const float aspect = viewportHeight > 0.0f ? viewportWidth / viewportHeight : 1.0f;
    // Dividing by 360 halves the angle as it turns degrees into radians: 60 degrees gives 1 /
    // tan(30°), about 1.73.
    const float focal = 1.0f / std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    const float depthInFront = view.z;
    // Keeps the divisions below finite for a point level with the camera; the returned z is the
    // unadjusted depth.
    const float safeDepth = std::fabs(depthInFront) < 1e-6f ? 1e-6f : depthInFront;
    const float ndcX = focal / aspect * view.x / safeDepth + centerShiftX;
    const float ndcY = focal * view.y / safeDepth + centerShiftY;
    const float left = viewport.x * static_cast<float>(engine.ScreenWidth());
    const float bottom = viewport.y * static_cast<float>(engine.ScreenHeight());
    // Maps -1..1 onto the viewport: ndcX 0.5 on a full 1920-pixel width gives 1440.
    return {left + (ndcX + 1.0f) * 0.5f * viewportWidth, bottom + (ndcY + 1.0f) * 0.5f * viewportHeight, depthInFront};
}

}  // namespace cornered
