// Components give scene objects their abilities. A component belongs to exactly one scene
// object; it reaches its object, the scene and the engine through it.
//
// Behaviours are the components with game logic: Start() runs once, at the first frame
// boundary at which the object is active, before any Update() of that frame; Update() runs
// once per frame while the object is active in the hierarchy. OnAppPause() runs, between
// frames, for started behaviours of active objects when the app goes to the background and
// when it comes back.
#pragma once

#include <memory>

namespace cornered {

class Engine;
class Scene;
class SceneObject;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;

    SceneObject& Owner() const { return *owner; }
    Scene& GetScene() const;
    Engine& GetEngine() const;

    // A copy of this component for a clone of its object. References to other objects are
    // copied as they are.
    virtual std::unique_ptr<Component> Clone() const = 0;

protected:
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;

private:
    friend class SceneObject;
    SceneObject* owner = nullptr;
};

// Implements Clone() for a component type with a usable copy constructor.
template <typename Derived, typename Base = Component>
class ClonableComponent : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copied behaviour (on a clone) has not started yet.
    Behaviour(const Behaviour& other) : Component(other) {}
    Behaviour& operator=(const Behaviour&) = delete;

    virtual void Start() {}
    virtual void Update() {}
    // `paused`: the app went to the background (a call, a hidden tab); false: it is back.
    virtual void OnAppPause(bool /*paused*/) {}

    bool HasStarted() const { return started; }

private:
    friend class Scene;
    bool started = false;
};

}  // namespace cornered
