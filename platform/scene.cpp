/*
 * Builds and copies trees of objects, looks them up by name, and drives their behaviours frame by
 * frame. Attaching a component that is a behaviour also puts it in `behaviours`, the list that the
 * start, update and pause passes walk in order. A behaviour's `started` flag links the passes: the
 * start pass sets it, and the other two skip behaviours without it.
 */
#include "platform/scene.h"

namespace cornered {

Scene::Scene(Engine& owningEngine, std::string sceneName) : engine(&owningEngine), name(std::move(sceneName)) {}

SceneObject& Scene::CreateObject(std::string objectName, SceneObject* parent) {
    objects.push_back(std::make_unique<SceneObject>(*this, std::move(objectName)));
    SceneObject& created = *objects.back();
    created.SetParent(parent);
    return created;
}

SceneObject& Scene::Clone(const SceneObject& original, SceneObject* parent) {
    SceneObject& copy = CreateObject(original.Name(), parent);
    copy.activeSelf = original.activeSelf;
    copy.localPosition = original.localPosition;
    copy.localRotation = original.localRotation;
    copy.localScale = original.localScale;
    for (const auto& component : original.Components()) {
        copy.Attach(component->Clone());
    }
    // Copy the child list first: cloning appends to `objects`, never to original.children.
    const std::vector<SceneObject*> originalChildren = original.Children();
    for (const SceneObject* child : originalChildren) {
        Clone(*child, &copy);
    }
    return copy;
}

SceneObject* Scene::Find(std::string_view objectName) const {
    for (const auto& object : objects) {
        // An inactive object does not hide a later active one of the same name.
        if (object->Name() == objectName && object->ActiveInHierarchy()) return object.get();
    }
    return nullptr;
}

SceneObject* Scene::FindIncludingInactive(std::string_view objectName) const {
    for (const auto& object : objects) {
        if (object->Name() == objectName) return object.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects) {
        if (object->Parent() == nullptr) roots.push_back(object.get());
    }
    return roots;
}

void Scene::RunFrame() {
    StartPendingBehaviours();
    UpdateBehaviours();
    // Set last, so HasRunFrame() is still false during the starts and updates of the first frame.
    ranFrame = true;
}

void Scene::StartPendingBehaviours() {
    // A start may clone objects; their behaviours start at the next frame boundary.
    const size_t count = behaviours.size();
    // Goes by index because a clone made in Start() appends to `behaviours`, which may reallocate
    // and would invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        Behaviour& behaviour = *behaviours[i];
        // A behaviour of an inactive object stays pending and is looked at again each frame until
        // its object is active.
        if (behaviour.started || !behaviour.Owner().ActiveInHierarchy()) continue;
        behaviour.started = true;
        behaviour.Start();
    }
}

void Scene::NotifyAppPause(bool paused) {
    const size_t count = behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour& behaviour = *behaviours[i];
        if (behaviour.started && behaviour.Owner().ActiveInHierarchy()) behaviour.OnAppPause(paused);
    }
}

void Scene::UpdateBehaviours() {
    const size_t count = behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour& behaviour = *behaviours[i];
        // Activity is checked at each behaviour's turn, so an object switched off by an earlier
        // Update() misses its own in the same frame.
        if (behaviour.started && behaviour.Owner().ActiveInHierarchy()) behaviour.Update();
    }
}

}  // namespace cornered
