// Axis-aligned boxes and the box collider component of solid and moving objects.
#pragma once

#include <cmath>

#include "platform/component.h"
#include "platform/scene_object.h"
#include "platform/vec3.h"

namespace cornered {

struct Aabb {
    Vec3 min;
    Vec3 max;

    // The box spanning centre -/+ size * 0.5, computed in float.
    static Aabb FromCenterAndSize(const Vec3& center, const Vec3& size) {
        const Vec3 half = size * 0.5f;
        return {center - half, center + half};
    }

    // Boxes that only touch (a shared face, edge or corner) intersect.
    bool Intersects(const Aabb& other) const {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
               min.z <= other.max.z && max.z >= other.min.z;
    }

    bool Contains(const Vec3& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
               point.z <= max.z;
    }
};

// A box in its object's local space; the world box follows the object's position and scale.
class BoxCollider : public ClonableComponent<BoxCollider> {
public:
    Vec3 center;
    Vec3 size{1.0f, 1.0f, 1.0f};

    // The world-space axis-aligned box (objects with colliders are not turned, or turned by
    // whole quarter turns about y, which swap x and z).
    Aabb WorldBounds() const {
        const SceneObject& object = Owner();
        const Vec3 scale = object.LossyScale();
        Vec3 worldSize{std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), std::fabs(size.z * scale.z)};
        const Vec3 worldCenter = object.TransformPoint(center);
        const Rotation rotation = object.WorldRotation();
        if (!rotation.IsIdentity()) {
            const Vec3 turnedX = rotation.Rotate({1.0f, 0.0f, 0.0f});
            if (std::fabs(turnedX.z) > std::fabs(turnedX.x)) worldSize = {worldSize.z, worldSize.y, worldSize.x};
        }
        return Aabb::FromCenterAndSize(worldCenter, worldSize);
    }
};

}  // namespace cornered
