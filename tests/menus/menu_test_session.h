// A headless game session for menu tests: the three menu scenes registered from the source
// resources, settings in memory, a seeded random source and a fixed frame time. Helpers
// read like the player's view: open a scene, find a widget or a script by name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/headless/headless_session.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace cornered::testing {

struct MenuSessionOptions {
    uint64_t seed = 11;
    double frameTime = 1.0 / 60.0;
    std::filesystem::path resourceFolder = CORNERED_SOURCE_RESOURCES;
    // Runs before the first scene opens, e.g. to fill the settings as an earlier visit left them.
    std::function<void(SettingsStore&)> storedSettings;
    // The fifteen chase scenes too, as the game registers them.
    bool withChaseScenes = false;
};

class MenuTestSession {
public:
    explicit MenuTestSession(const MenuSessionOptions& options = {});

    HeadlessSession& Session() { return session; }
    Engine& GetEngine() { return session.GetEngine(); }
    SettingsStore& Settings() { return session.GetEngine().Settings(); }
    HeadlessSystem& System() { return session.System(); }
    Scene& CurrentScene() { return session.CurrentScene(); }
    const std::string& SceneName() { return session.CurrentScene().Name(); }

    // Loads the scene and runs its first frame (every set-up, then one update).
    void Open(const std::string& sceneName);
    // Registers a scene the test builds itself.
    void Register(const std::string& sceneName, std::function<void(Scene&)> build);

    // Any object of the current scene, active or not.
    SceneObject& Object(const std::string& name);
    template <typename T>
    T& Component(const std::string& name) {
        T* component = Object(name).GetComponent<T>();
        if (component == nullptr) throw std::runtime_error("\"" + name + "\" lacks the component the test needs");
        return *component;
    }
    bool IsActive(const std::string& name) { return Object(name).ActiveInHierarchy(); }
    float RealTime() { return session.GetEngine().GetClock().RealTime(); }

private:
    HeadlessSession session;
};

// Store contents a visit of the main menu leaves behind once the player has agreed.
void StoreConsentedPlayer(SettingsStore& settings, int32_t maxUnlockedLevel = 1, int32_t selectedLevel = 1);

}  // namespace cornered::testing
