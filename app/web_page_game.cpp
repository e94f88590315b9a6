#include "app/web_page_game.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "app/game_services.h"
#include "app/game_session.h"
#include "app/load_failure_fallback.h"
#include "app/script.h"
#include "art/sound_maker.h"
#include "board/constants.h"
#include "board/stored_progress.h"
#include "match/game_manager_script.h"
#include "menus/stored_choices.h"
#include "platform/frame_boundary_task_runner.h"
#include "platform/headless/headless_session.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/web/fetch_http_client.h"
#include "platform/web/persistent_storage.h"
#include "platform/web/web_game.h"
#include "platform/web/web_page.h"
#include "platform/web/web_presenter.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/rect_transform.h"
#include "scenes/chase_scene_builder.h"
#include "scenes/chase_scene_names.h"
#include "scenes/menu_scenes.h"

namespace cornered {
namespace {

// The resource package the page preloads.
constexpr const char* RESOURCE_FOLDER = "/resources";

std::string FirstScene(const WebPageOptions& options, SettingsStore& settings) {
    if (!options.level) return Constants::MAIN_MENU_SCENE;
    StoredProgress::SelectLevel(settings, *options.level);
    return ChaseSceneName(*options.level);
}

}  // namespace

std::unique_ptr<WebPageGame> WebPageGame::Start(const WebPageOptions& options) {
    std::string error;
    std::unique_ptr<WebPresenter> presenter = WebPresenter::Open(RESOURCE_FOLDER, error);
    if (!presenter) {
        Log("The game cannot draw on this page: " + error);
        PageNoWebGl2();
        return nullptr;
    }
    std::unique_ptr<WebPageGame> page(new WebPageGame());
    page->options = options;
    page->presenter = std::move(presenter);
    WebGameOptions game;
    game.seed = options.seed;
    game.packageIdentifier = Constants::PACKAGE_IDENTIFIER;
    page->play = std::make_unique<WebGame>(*page->presenter, game, [](MainThreadPoster post) {
        return MakeEngineServices(PERSISTENT_DATA_FOLDER, RESOURCE_FOLDER, std::make_unique<FrameBoundaryTaskRunner>(),
                                  std::move(post), PERSISTENT_CACHE_FOLDER);
    });
    Engine& engine = page->play->GetEngine();
    page->KeepWhatTheGameBuilds(engine);
    page->ApplyConnectivityCheck(engine.Settings());
    RegisterMenuScenes(engine, RESOURCE_FOLDER);
    RegisterChaseScenes(engine, RESOURCE_FOLDER);
    ReturnToMainMenuOnLoadFailure(engine, page->noPlayableScene);
    if (ReadStoredUserConsent(engine.Settings())) {
        page->FollowAddress();
    } else {
        // The player sees the consent dialog first, whatever the address asks; what it asks
        // follows the OK.
        page->awaitingConsent = true;
        engine.LoadScene(Constants::MAIN_MENU_SCENE);
    }
    return page;
}

void WebPageGame::FollowAddress() {
    if (options.autopilot) {
        StartSession(Constants::MAIN_MENU_SCENE);
        if (options.level) session->LoadScene(FirstScene(options, session->GetEngine().Settings()));
        driver->SetAutopilot(true);
    } else {
        play->GetEngine().LoadScene(FirstScene(options, play->GetEngine().Settings()));
    }
}

WebPageGame::~WebPageGame() = default;

Engine& WebPageGame::CurrentEngine() { return session ? session->GetEngine() : play->GetEngine(); }

void WebPageGame::StartSession(const std::string& scene) {
    if (play) {
        // The player's game ends as it would on quitting: its events reach the log first.
        play->GetEngine().Analytics().Flush();
        sounds.reset();
        play.reset();
        SyncPersistentStorage();
    }
    if (!session) {
        GameSessionOptions sessionOptions;
        sessionOptions.resourceFolder = RESOURCE_FOLDER;
        sessionOptions.dataFolder = PERSISTENT_DATA_FOLDER;
        sessionOptions.cacheFolder = PERSISTENT_CACHE_FOLDER;
        sessionOptions.seed = options.seed;
        sessionOptions.afterFrame = [this](Engine& engine, double) {
            // A script's touches are pixels of the headless runner's screen; the autopilot
            // presses widgets wherever they are.
            if (!script || !script->Running()) presenter->MatchScreenSize(engine);
            presenter->Present(engine);
        };
        // It starts on the headless runner's screen, as a script expects; without a script
        // it takes the canvas's size after its first frame.
        session = MakeGameSession(sessionOptions);
        KeepWhatTheGameBuilds(session->GetEngine());
        ApplyConnectivityCheck(session->GetEngine().Settings());
        driver = std::make_unique<GameDriver>(*session, options.seed);
        session->LoadScene(scene);
        // Its store has saved nothing yet.
        lastSaveCount = 0;
    }
}

void WebPageGame::ApplyConnectivityCheck(SettingsStore& settings) const {
    if (options.connectivityCheck) {
        settings.SetStringForThisRun(MatchConfig::CONNECTIVITY_CHECK_KEY,
                                     ConnectivityCheckText(*options.connectivityCheck));
    }
}

bool WebPageGame::Frame(double nowSeconds) {
    if (quit) return false;
    if (play) {
        play->Frame(nowSeconds);
        quit = play->QuitRequested();
    } else {
        StepSession();
    }
    AfterFrame();
    if (quit) {
        CurrentEngine().Analytics().Flush();
        SyncPersistentStorage();
        if (noPlayableScene) Log("The game has no scene it can play");
    }
    return !quit;
}

void WebPageGame::StepSession() {
    // A running script ends by itself once the game has quit or a load failed (its result
    // says so); the session runs no frame after that.
    if (script && script->Running()) {
        PressBackInSession();
        script->StepFrame();
        if (!script->Running()) scriptResult = *script->Result();
    } else if (!driver->Stopped()) {
        PressBackInSession();
        driver->StepFrame();
    }
}

void WebPageGame::PressBackInSession() {
    if (backHeldInSession) {
        session->SetKey(Key::Escape, false);
        backHeldInSession = false;
    } else if (backPressesForSession > 0) {
        --backPressesForSession;
        session->SetKey(Key::Escape, true);
        backHeldInSession = true;
    }
}

void WebPageGame::AfterFrame() {
    if (++frames == 1) PageFirstFrame();
    if (sounds && sounds->Step()) sounds.reset();
    SettingsStore& settings = CurrentEngine().Settings();
    const int saves = settings.SaveCount();
    if (saves != lastSaveCount) {
        // Before the frame that shows the change reaches the screen: a reload right after it
        // must not lose what the player saw taken.
        WriteThrough(settings.File());
        SyncPersistentStorage();
    }
    lastSaveCount = saves;
    if (awaitingConsent && ReadStoredUserConsent(settings)) {
        awaitingConsent = false;
        if (options.level || options.autopilot) FollowAddress();
    }
}

void WebPageGame::Back() {
    if (play) {
        play->GetInput().PressBack();
    } else {
        ++backPressesForSession;
    }
}

void WebPageGame::SetPageHidden(bool hidden) {
    Engine& engine = CurrentEngine();
    engine.SetInBackground(hidden);
    if (!hidden) return;
    engine.Analytics().Flush();
    SendPendingPostsByBeacon();
    SyncPersistentStorage();
}

void WebPageGame::SetSafeArea(double left, double top, double right, double bottom) {
    presenter->Canvas().SetSafeArea(
        {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom)});
}

void WebPageGame::KeepWhatTheGameBuilds(Engine& engine) {
    // The page ships neither maps nor sounds: what the game builds goes to the cache folder in
    // IndexedDB, so a second visit finds it.
    engine.Resources().SetAfterWrite(SyncPersistentStorage);
    engine.Analytics().SetAfterWrite(SyncPersistentStorage);
    sounds = std::make_unique<MissingSoundMaker>(engine.Resources());
}

std::string WebPageGame::StateJson() {
    Engine& engine = CurrentEngine();
    nlohmann::json state;
    Scene* scene = engine.CurrentScene();
    state["scene"] = scene != nullptr ? nlohmann::json(scene->Name()) : nlohmann::json(nullptr);
    SceneObject* manager = scene != nullptr ? scene->Find(Constants::GAME_MANAGER) : nullptr;
    const GameManagerScript* match = manager != nullptr ? manager->GetComponent<GameManagerScript>() : nullptr;
    state["status"] = match != nullptr ? nlohmann::json(match->GameStatus()) : nlohmann::json(nullptr);
    const SceneObject* chaser = match != nullptr ? scene->Find(ChaseSceneNames::CHASER) : nullptr;
    state["chaser"] = chaser != nullptr ? nlohmann::json{{"x", chaser->Position().x}, {"z", chaser->Position().z}}
                                        : nlohmann::json(nullptr);
    state["frame"] = frames;
    return state.dump();
}

std::string WebPageGame::WidgetCenterJson(const std::string& name) {
    Engine& engine = CurrentEngine();
    Scene* scene = engine.CurrentScene();
    SceneObject* object = scene != nullptr ? scene->Find(name) : nullptr;
    if (object == nullptr || object->GetComponent<RectTransform>() == nullptr) return "null";
    const Canvas& canvas = engine.GetCanvas();
    const CanvasRect drawn = canvas.RectOf(*object);
    const CanvasRect touch = canvas.TouchRectOf(*object);
    const Vec2 pixel = canvas.CanvasToScreen(drawn.Center());
    const WebCanvas& page = presenter->Canvas();
    const double width = engine.ScreenWidth();
    const double height = engine.ScreenHeight();
    const double cssX = page.CssWidth() / width;
    const double cssY = page.CssHeight() / height;
    const double scale = canvas.Scale();
    nlohmann::json center;
    center["x"] = pixel.x * cssX;
    center["y"] = (height - pixel.y) * cssY;
    center["width"] = drawn.width * scale * cssX;
    center["height"] = drawn.height * scale * cssY;
    center["touchWidth"] = touch.width * scale * cssX;
    center["touchHeight"] = touch.height * scale * cssY;
    return center.dump();
}

void WebPageGame::SetAutopilot(bool on) {
    if (!session) {
        if (!on) return;
        const Scene* scene = play->GetEngine().CurrentScene();
        StartSession(scene != nullptr ? scene->Name() : Constants::MAIN_MENU_SCENE);
    }
    driver->SetAutopilot(on);
}

void WebPageGame::RunScript(const std::string& text) {
    constexpr const char* NAME = "script";
    ParsedScript parsed = ParseScript(text, NAME);
    if (!parsed.error.empty()) {
        script.reset();
        scriptResult = DriveResult{DriveResult::BAD_INPUT, parsed.error};
        return;
    }
    if (!session) {
        const Scene* scene = play->GetEngine().CurrentScene();
        StartSession(scene != nullptr ? scene->Name() : Constants::MAIN_MENU_SCENE);
    }
    scriptResult.reset();
    const HeadlessOptions headless;
    session->GetEngine().SetScreenSize(headless.screenWidth, headless.screenHeight);
    script = std::make_unique<ScriptPlayer>(*driver, std::move(parsed.commands), NAME);
}

std::string WebPageGame::ScriptResultJson() const {
    nlohmann::json result;
    const bool running = script && script->Running();
    result["running"] = running;
    result["exitCode"] = !running && scriptResult ? scriptResult->exitCode : -1;
    result["message"] = !running && scriptResult ? scriptResult->message : "";
    return result.dump();
}

}  // namespace cornered
