#include "platform/engine.h"

#include <cassert>

#include "platform/audio_source.h"
#include "platform/log.h"
#include "platform/widgets/canvas.h"

namespace cornered {

Engine::Engine(EngineServices engineServices)
    : services(std::move(engineServices)), canvas(std::make_unique<Canvas>()) {
    assert(services.settings && services.resources && services.http && services.analytics && services.system &&
           "Engine needs every service; headless runs use the headless implementations");
    canvas->SetScreenSize(screenWidth, screenHeight);
}

Engine::~Engine() {
    // Objects may hold pointers into services; destroy the scene first. Then stop the
    // clients whose worker threads post to this engine, before the task queue goes.
    scene.reset();
    services.analytics.reset();
    services.http.reset();
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) { builders[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return builders.find(name) != builders.end(); }

void Engine::LoadScene(std::string_view name) {
    pendingScene = std::string(name);
    if (!inFrame) ApplyPendingSceneLoad();
}

void Engine::SetSceneLoadFailureHandler(SceneLoadFailureHandler handler) { onSceneLoadFailure = std::move(handler); }

void Engine::SetScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    canvas->SetScreenSize(width, height);
}

void Engine::PostToMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(tasksMutex);
    tasks.push_back(std::move(task));
}

void Engine::DeliverMainThreadTasks() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(tasksMutex);
        due.swap(tasks);
    }
    for (auto& task : due) task();
}

void Engine::RunFrame(double elapsedSeconds) {
    inFrame = true;
    clock.Advance(elapsedSeconds);
    services.resources->CompleteFinishedLoads();
    DeliverMainThreadTasks();
    if (scene) {
        canvas->HandleTouches(*scene, input);
        scene->RunFrame();
    }
    inFrame = false;
    ApplyPendingSceneLoad();
}

void Engine::SetInBackground(bool background) {
    if (background == inBackground) return;
    inBackground = background;
    if (background) {
        PauseSounds();
    } else {
        for (AudioSource* sound : pausedSounds) sound->Play();
        pausedSounds.clear();
    }
    if (!scene) return;
    const bool betweenFrames = !inFrame;
    inFrame = true;
    scene->NotifyAppPause(background);
    inFrame = !betweenFrames;
    if (betweenFrames) ApplyPendingSceneLoad();
}

void Engine::PauseSounds() {
    if (!scene) return;
    for (const auto& object : scene->Objects()) {
        for (const auto& component : object->Components()) {
            auto* sound = dynamic_cast<AudioSource*>(component.get());
            if (sound == nullptr || !sound->IsPlaying()) continue;
            sound->Pause();
            pausedSounds.push_back(sound);
        }
    }
}

void Engine::ApplyPendingSceneLoad() {
    if (!pendingScene) return;
    const std::string name = std::move(*pendingScene);
    pendingScene.reset();

    auto fail = [this](const std::string& message) {
        Log(message);
        if (onSceneLoadFailure) onSceneLoadFailure(message);
    };
    const auto builder = builders.find(name);
    if (builder == builders.end()) {
        fail("Scene \"" + name + "\" does not exist");
        return;
    }
    auto next = std::make_unique<Scene>(*this, name);
    const std::string error = builder->second(*next);
    if (!error.empty()) {
        fail("Scene \"" + name + "\" could not be loaded: " + error);
        return;
    }
    // The old scene's objects must not outlive it, and the new one starts with fresh input:
    // no finger on a widget, and a back key held through the load (the press that left the
    // old scene, which lasts several frames) does not act again in the new one.
    pausedSounds.clear();
    scene.reset();
    canvas->Reset();
    input.OnSceneLoaded();
    scene = std::move(next);
    // A scene that loads while the app is away stays quiet until it is back.
    if (inBackground) PauseSounds();
}

}  // namespace cornered
