// A scene object: a name, its own active flag, a transform (position, rotation, local
// scale) relative to its parent, child objects and components. Scenes own their objects;
// everything else observes them through plain pointers that never outlive the scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/rotation.h"
#include "platform/vec3.h"

namespace cornered {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name; }
    Scene& GetScene() const { return *scene; }

    // Own flag, and whether this object and all its ancestors are active.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active) { activeSelf = active; }

    // World-space transform.
    Vec3 Position() const;
    void SetPosition(const Vec3& position);
    Rotation WorldRotation() const;
    void SetWorldRotation(const Rotation& rotation);
    // Sets the world rotation to a turn about the vertical axis, replacing any other turn.
    void SetRotationAboutY(float degrees) { SetWorldRotation(Rotation::AboutY(degrees)); }
    // World scale, ignoring rotation (objects are only turned about y or not at all).
    Vec3 LossyScale() const;
    // Maps a point given in this object's local space to world space.
    Vec3 TransformPoint(const Vec3& localPoint) const;

    // Transform relative to the parent.
    const Vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vec3& position) { localPosition = position; }
    const Rotation& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Rotation& rotation) { localRotation = rotation; }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation = Rotation::FromEulerDegrees(degrees); }
    const Vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vec3& scale) { localScale = scale; }

    SceneObject* Parent() const { return parent; }
    const std::vector<SceneObject*>& Children() const { return children; }
    // The first descendant with that name, active or not, searched depth first.
    SceneObject* FindChild(std::string_view childName) const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    // The first component that is a T. Widgets are asked for several kinds every frame and
    // obstacles for their collider at every step, mostly the same questions: each kind's
    // answer, found or not, is kept until a component is added.
    template <typename T>
    T* GetComponent() const {
        const void* const kind = &componentKind<T>;
        for (const KnownComponent& known : knownComponents) {
            if (known.kind == kind) return static_cast<T*>(known.component);
        }
        T* found = nullptr;
        for (const auto& component : components) {
            if ((found = dynamic_cast<T*>(component.get())) != nullptr) break;
        }
        knownComponents.push_back({kind, found});
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Scene;

    // One address per component type, to tell the kinds apart without asking the run-time
    // type information again.
    template <typename T>
    static constexpr char componentKind = 0;
    // The answer as a T*: T may be an interface a component implements besides Component.
    struct KnownComponent {
        const void* kind;
        void* component;
    };

    void Attach(std::unique_ptr<Component> component);
    void SetParent(SceneObject* newParent);

    Scene* scene = nullptr;
    std::string name;
    bool activeSelf = true;
    Vec3 localPosition;
    Rotation localRotation;
    Vec3 localScale{1.0f, 1.0f, 1.0f};
    SceneObject* parent = nullptr;
    std::vector<SceneObject*> children;
    std::vector<std::unique_ptr<Component>> components;
    mutable std::vector<KnownComponent> knownComponents;
};

}  // namespace cornered
