// The engine: owns the current scene and the services behaviours reach through it (clock,
// input, settings, resources, randomness, HTTP, analytics, the system), and runs frames.
//
// One frame, as a backend drives it:
//   1. the backend fills Input and calls RunFrame(elapsedSeconds);
//   2. the clock advances; finished resource loads and posted completions (HTTP) are
//      delivered, on this thread;
//   3. widgets answer this frame's touches (press, release, click, drag handlers);
//   4. the scene runs its due starts, then its updates;
//   5. a scene load requested during the frame takes effect: the old scene is destroyed
//      and the new one built, ready for the next frame. A back key held at that moment reads
//      as up in the new scene until it is released; directions held go on steering (Input).
//
// Between frames the backend also reports the app going to the background and coming back.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics_client.h"
#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/system_services.h"

namespace cornered {

class AudioSource;
class Canvas;

// Hands work to the engine's main thread, to run at the next frame boundary. Thread-safe.
using MainThreadPoster = std::function<void(std::function<void()>)>;

// Builds the objects of a scene. Returns an empty text on success, or what went wrong
// (the scene is then discarded and the load-failure handler runs).
using SceneBuilder = std::function<std::string(Scene& scene)>;

// Told what went wrong when a requested scene is unknown or its builder fails.
using SceneLoadFailureHandler = std::function<void(const std::string& message)>;

struct EngineServices {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<ResourceLoader> resources;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<AnalyticsClient> analytics;
    std::unique_ptr<SystemServices> system;
};

class Engine {
public:
    explicit Engine(EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Scenes.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Requests a scene; it replaces the current one at the end of the frame (or at once
    // when called between frames). The last request of a frame wins.
    void LoadScene(std::string_view name);
    Scene* CurrentScene() const { return scene.get(); }
    // Runs when a requested scene is unknown or its builder fails, with the message.
    void SetSceneLoadFailureHandler(SceneLoadFailureHandler handler);

    // One frame; see the top of this file.
    void RunFrame(double elapsedSeconds);

    // The app went to the background (a phone call, a hidden browser tab, a minimised window)
    // or came back; backends call it between frames, as often as they like. On a change the
    // scene's playing sounds pause (and play on when the app is back; a scene loaded in the
    // meantime starts quiet), then the scene's behaviours hear it (Behaviour::OnAppPause). A
    // scene load they request takes effect right after them.
    void SetInBackground(bool background);
    bool InBackground() const { return inBackground; }

    // Services.
    Clock& GetClock() { return clock; }
    const Clock& GetClock() const { return clock; }
    Input& GetInput() { return input; }
    const Input& GetInput() const { return input; }
    SettingsStore& Settings() { return *services.settings; }
    ResourceLoader& Resources() { return *services.resources; }
    HttpClient& Http() { return *services.http; }
    AnalyticsClient& Analytics() { return *services.analytics; }
    SystemServices& System() { return *services.system; }
    RandomSource& Randomness() { return randomSource; }
    Random NewRandom() { return randomSource.NewRandom(); }

    // The screen in pixels and the widget canvas over it.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    Canvas& GetCanvas() { return *canvas; }

    // Queues work for the main thread, run at the next frame boundary. Thread-safe.
    void PostToMainThread(std::function<void()> task);

private:
    void DeliverMainThreadTasks();
    void ApplyPendingSceneLoad();
    // Pauses the current scene's playing sounds, to play on when the app is back.
    void PauseSounds();

    EngineServices services;
    Clock clock;
    Input input;
    RandomSource randomSource;
    std::unique_ptr<Canvas> canvas;
    int screenWidth = 1920;
    int screenHeight = 1080;

    std::map<std::string, SceneBuilder, std::less<>> builders;
    std::unique_ptr<Scene> scene;
    std::optional<std::string> pendingScene;
    bool inFrame = false;
    SceneLoadFailureHandler onSceneLoadFailure;
    bool inBackground = false;
    std::vector<AudioSource*> pausedSounds;  // of the current scene

    std::mutex tasksMutex;
    std::vector<std::function<void()>> tasks;
};

}  // namespace cornered
