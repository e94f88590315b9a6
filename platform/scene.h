// A scene: the objects of one screen of the game (a menu, a place to play). It owns its
// objects and runs their behaviours.
//
// Frame rules: at each frame boundary every behaviour of an active object that has not
// started yet starts, all of them before any Update() of that frame; then every started
// behaviour of an object active in the hierarchy gets one Update(). Objects created during
// a frame (clones) take part from the next frame on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene_object.h"

namespace cornered {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    Engine& GetEngine() const { return *engine; }

    // Creates an empty, active object at the origin, as a child of `parent` when given.
    SceneObject& CreateObject(std::string objectName, SceneObject* parent = nullptr);
    // A copy of `original` and all its descendants, with copies of their components, under
    // `parent` (or at the root). The copy keeps the original's local transform and flags.
    SceneObject& Clone(const SceneObject& original, SceneObject* parent = nullptr);

    // The first object with that name that is active in the hierarchy, or null.
    SceneObject* Find(std::string_view objectName) const;
    // The first object with that name, active or not, or null.
    SceneObject* FindIncludingInactive(std::string_view objectName) const;

    // Every object in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects; }
    // Root objects in creation order; children follow through SceneObject::Children().
    std::vector<SceneObject*> Roots() const;

    // Every component of type T on objects active in the hierarchy, in creation order.
    template <typename T>
    std::vector<T*> ActiveComponents() const {
        std::vector<T*> found;
        for (const auto& object : objects) {
            if (!object->ActiveInHierarchy()) continue;
            for (const auto& component : object->Components()) {
                if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
            }
        }
        return found;
    }

    // Runs the starts that are due, then one update of every active behaviour.
    void RunFrame();
    // Whether a frame has run: before it the objects stand as built, their set-ups not done.
    bool HasRunFrame() const { return ranFrame; }
    // Tells every started behaviour of an active object that the app was paused or resumed.
    void NotifyAppPause(bool paused);

private:
    friend class SceneObject;
    void Register(Behaviour& behaviour) { behaviours.push_back(&behaviour); }
    void StartPendingBehaviours();
    void UpdateBehaviours();

    Engine* engine = nullptr;
    std::string name;
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<Behaviour*> behaviours;  // in the order they were added
    bool ranFrame = false;
};

}  // namespace cornered
