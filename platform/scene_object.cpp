/*
 * Keeps the object tree and derives world transforms from it. Only local values are stored; world
 * position, rotation and scale are worked out on each call by walking up the parents, so moving a
 * parent moves its descendants with nothing to refresh. The world setters work backwards to a
 * local value through the parent's current transform, so a parent should be placed before its
 * children are set in world space.
 */
#include "platform/scene_object.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/scene.h"

namespace cornered {

SceneObject::SceneObject(Scene& owningScene, std::string objectName)
    : scene(&owningScene), name(std::move(objectName)) {}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent) {
        if (!object->activeSelf) return false;
    }
    return true;
}

// Scales, turns, then moves the point into the parent's space, and repeats upwards. Unturned at
// (5, 0, 0) with scale 2, the point (1, 0, 0) becomes (7, 0, 0).
Vec3 SceneObject::TransformPoint(const Vec3& localPoint) const {
    const Vec3 scaled{localPoint.x * localScale.x, localPoint.y * localScale.y, localPoint.z * localScale.z};
    // Unturned objects skip the rotation so that positions stay exact in float.
    const Vec3 turned = localRotation.IsIdentity() ? scaled : localRotation.Rotate(scaled);
    const Vec3 inParent = turned + localPosition;
    return parent == nullptr ? inParent : parent->TransformPoint(inParent);
}

Vec3 SceneObject::Position() const { return parent == nullptr ? localPosition : parent->TransformPoint(localPosition); }

void SceneObject::SetPosition(const Vec3& position) {
    if (parent == nullptr) {
        localPosition = position;
        return;
    }
    // Undoes the parent's move, turn and scale in that order: with an unturned parent at x = 10
    // and scale 2, a wanted x of 14 gives 4, then a local 2.
    const Vec3 relative = position - parent->Position();
    const Rotation parentRotation = parent->WorldRotation();
    const Vec3 unturned = parentRotation.IsIdentity() ? relative : parentRotation.Inverse().Rotate(relative);
    const Vec3 scale = parent->LossyScale();
    // Under a zero scale every local value lands on the same spot, so 0 is stored instead of an
    // infinity or NaN.
    auto divide = [](float value, float by) { return by == 0.0f ? 0.0f : value / by; };
    localPosition = {divide(unturned.x, scale.x), divide(unturned.y, scale.y), divide(unturned.z, scale.z)};
}

Rotation SceneObject::WorldRotation() const {
    return parent == nullptr ? localRotation : parent->WorldRotation() * localRotation;
}

void SceneObject::SetWorldRotation(const Rotation& rotation) {
    // Cancels the parent's turn: a wanted 120 degrees about y under a parent at 90 leaves a local
    // 30.
    localRotation = parent == nullptr ? rotation : parent->WorldRotation().Inverse() * rotation;
}

Vec3 SceneObject::LossyScale() const {
    if (parent == nullptr) return localScale;
    const Vec3 parentScale = parent->LossyScale();
    return {localScale.x * parentScale.x, localScale.y * parentScale.y, localScale.z * parentScale.z};
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (SceneObject* child : children) {
        if (child->name == childName) return child;
        if (SceneObject* deeper = child->FindChild(childName)) return deeper;
    }
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) scene->Register(*behaviour);
    components.push_back(std::move(component));
    // Remembered answers include "not found", which the new component may have made wrong.
    knownComponents.clear();
}

// Local values stay as they are, so the world transform follows the new parent. The new parent
// must not be this object or a descendant, or the walks up the tree would never end.
void SceneObject::SetParent(SceneObject* newParent) {
    assert(newParent == nullptr || &newParent->GetScene() == scene);
    if (parent != nullptr) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent = newParent;
    if (parent != nullptr) parent->children.push_back(this);
}

Scene& Component::GetScene() const { return owner->GetScene(); }

Engine& Component::GetEngine() const { return owner->GetScene().GetEngine(); }

}  // namespace cornered
