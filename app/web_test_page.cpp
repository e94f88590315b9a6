/*
 * Puts a driven session of the game in the place of the page's own run and reports what the page
 * shows as JSON. The autopilot and scripts both reach the session through ShowSession, which
 * reuses the one already shown, so they act on the same game and driver. SessionRun then moves
 * that game on through its script player while a script runs, and straight through its driver
 * otherwise. The script and its result stay in the WebTestPage, which the session only refers to,
 * so RunScript can hand over a new script between frames and ScriptResultJson can read the outcome
 * without the session.
 */
#include "app/web_test_page.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/game_setup.h"
#include "app/script.h"
#include "app/web_page_game.h"
#include "board/constants.h"
#include "board/match_controller.h"
#include "platform/headless/headless_session.h"
#include "platform/scene.h"
#include "platform/web/persistent_storage.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_presenter.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/rect_transform.h"
#include "scenes/chase_scene_names.h"

namespace cornered {
namespace {

// A headless session of the game on the page's data folder, driven by the autopilot or the
// script, shown on the canvas after each of its frames.
class SessionRun : public PageRun {
public:
    SessionRun(WebPresenter& presenter, std::optional<uint64_t> seed, WebTestPage::Script& pageScript)
        : script(pageScript) {
        GameSessionOptions options;
        options.resourceFolder = PAGE_RESOURCE_FOLDER;
        options.dataFolder = PERSISTENT_DATA_FOLDER;
        options.cacheFolder = PERSISTENT_CACHE_FOLDER;
        options.seed = seed;
        // The callback keeps `this` and a reference to the presenter, so the run must stay at one
        // address, which is why it is made on the heap, and the presenter must outlive it.
        options.afterFrame = [this, &presenter](Engine& engine, double) {
            // A script's touches are pixels of the headless runner's screen; the autopilot
            // presses widgets wherever they are.
            if (!script.player || !script.player->Running()) presenter.MatchScreenSize(engine);
            presenter.Present(engine);
        };
        // It starts on the headless runner's screen, as a script expects; without a script
        // it takes the canvas's size after its first frame.
        session = MakeGameSession(options);
        driver = std::make_unique<GameDriver>(*session, seed);
    }

    Engine& GetEngine() override { return session->GetEngine(); }
    GameDriver& Driver() { return *driver; }

    // The argument is ignored: a call makes at most one step, whatever its value.
    void Frame(double) override {
        // A running script ends by itself once the game has quit or a load failed (its result
        // says so); the session runs no frame after that.
        if (script.player && script.player->Running()) {
            // The key changes before the step, so that this very frame sees it.
            PressBack();
            script.player->StepFrame();
            // The result is copied in the same call that ends the script. From the next call on
            // the driver steps the game itself, unless it has stopped.
            if (!script.player->Running()) script.result = *script.player->Result();
        } else if (!driver->Stopped()) {
            PressBack();
            driver->StepFrame();
        }
    }

    // Only counts the press, so several presses between two frames are kept and PressBack plays
    // them one by one.
    void Back() override { ++backPresses; }
    bool QuitRequested() const override { return false; }

private:
    // The back gesture as Escape held for one frame of the session.
    void PressBack() {
        // The release takes a frame of its own, which keeps two presses apart. With two waiting,
        // the frames go: down (one left), up, down (none left), up.
        if (backHeld) {
            session->SetKey(Key::Escape, false);
            backHeld = false;
        } else if (backPresses > 0) {
            --backPresses;
            session->SetKey(Key::Escape, true);
            backHeld = true;
        }
    }

    WebTestPage::Script& script;
    std::unique_ptr<HeadlessSession> session;
    // Declared after the session it was built on, so it is destroyed first.
    std::unique_ptr<GameDriver> driver;
    bool backHeld = false;
    int backPresses = 0;
};

// Null while the page shows another kind of run, such as the player's game.
SessionRun* ShownSession(WebPageGame& page) { return dynamic_cast<SessionRun*>(&page.Run()); }

// The session shown, started from `scene` in place of the player's game unless one is.
SessionRun& ShowSession(WebPageGame& page, WebTestPage::Script& script, const std::string& scene) {
    // With a session already shown `scene` is ignored and the game goes on from where it stands.
    if (SessionRun* shown = ShownSession(page)) return *shown;
    SessionRun* started = nullptr;
    // The page takes ownership of the run, so a plain pointer to it is kept here. It is used right
    // after the call, so ReplaceRun must have called the factory by the time it returns.
    page.ReplaceRun([&] {
        auto run = std::make_unique<SessionRun>(page.Presenter(), page.Options().seed, script);
        started = run.get();
        return run;
    });
    SetUpGame(started->GetEngine(), PAGE_RESOURCE_FOLDER, started->Driver().StopOnLoadFailure(), scene);
    return *started;
}

// From the scene the page shows now.
SessionRun& ShowSessionFromHere(WebPageGame& page, WebTestPage::Script& script) {
    // Only the scene's name is handed on, so a match in progress starts afresh in the session.
    // With no scene loaded the session starts from the main menu.
    const Scene* scene = page.CurrentEngine().CurrentScene();
    return ShowSession(page, script, scene != nullptr ? scene->Name() : Constants::MAIN_MENU_SCENE);
}

}  // namespace

WebTestPage& TestPage() {
    static WebTestPage page;
    return page;
}

bool WebTestPage::FollowAddress(WebPageGame& page, bool autopilot) {
    if (!autopilot) return false;
    SessionRun& run = ShowSession(page, script, Constants::MAIN_MENU_SCENE);
    // The level's scene is loaded on top of the main menu set up just before, and is chosen by the
    // settings of the session's own engine.
    if (page.Options().level) run.GetEngine().LoadScene(page.AddressScene(run.GetEngine().Settings()));
    run.Driver().SetAutopilot(true);
    return true;
}

std::string WebTestPage::StateJson(WebPageGame& page) const {
    Engine& engine = page.CurrentEngine();
    nlohmann::json state;
    Scene* scene = engine.CurrentScene();
    state["scene"] = scene != nullptr ? nlohmann::json(scene->Name()) : nlohmann::json(nullptr);
    const std::optional<int32_t> status = MatchStatusIn(scene);
    state["status"] = status ? nlohmann::json(*status) : nlohmann::json(nullptr);
    // A status is taken to mean that there is a scene, so `scene` is not tested for null again
    // before the search.
    const SceneObject* chaser = status ? scene->Find(ChaseSceneNames::CHASER) : nullptr;
    state["chaser"] = chaser != nullptr ? nlohmann::json{{"x", chaser->Position().x}, {"z", chaser->Position().z}}
                                        : nlohmann::json(nullptr);
    state["frame"] = page.FrameCount();
    return state.dump();
}

std::string WebTestPage::WidgetCenterJson(WebPageGame& page, const std::string& name) const {
    Engine& engine = page.CurrentEngine();
    Scene* scene = engine.CurrentScene();
    SceneObject* object = scene != nullptr ? scene->Find(name) : nullptr;
    // Without a RectTransform an object has no rectangle on the canvas, so it is answered like a
    // missing one.
    if (object == nullptr || object->GetComponent<RectTransform>() == nullptr) return "null";
    const Canvas& canvas = engine.GetCanvas();
    const CanvasRect drawn = canvas.RectOf(*object);
    const CanvasRect touch = canvas.TouchRectOf(*object);
    const Vec2 pixel = canvas.CanvasToScreen(drawn.Center());
    const WebCanvas& shown = page.Presenter().Canvas();
    const double width = engine.ScreenWidth();
    const double height = engine.ScreenHeight();
    // The axes have separate factors because the frame may be stretched. A screen 1600 wide on a
    // canvas of 800 CSS pixels gives 0.5.
    const double cssX = shown.CssWidth() / width;
    const double cssY = shown.CssHeight() / height;
    const double scale = canvas.Scale();
    nlohmann::json center;
    center["x"] = pixel.x * cssX;
    // Screen pixels count up from the bottom and CSS pixels down from the top, hence the flip.
    // With height 1000 and cssY 0.5, a pixel y of 250 becomes 375.
    center["y"] = (height - pixel.y) * cssY;
    // Sizes are still in canvas units and need the canvas scale as well, which CanvasToScreen has
    // already applied to the centre.
    center["width"] = drawn.width * scale * cssX;
    center["height"] = drawn.height * scale * cssY;
    center["touchWidth"] = touch.width * scale * cssX;
    center["touchHeight"] = touch.height * scale * cssY;
    return center.dump();
}

void WebTestPage::SetAutopilot(WebPageGame& page, bool on) {
    // Switching the autopilot off must not replace the player's game with a session, so without a
    // session there is nothing to do.
    if (ShownSession(page) == nullptr && !on) return;
    ShowSessionFromHere(page, script).Driver().SetAutopilot(on);
}

void WebTestPage::RunScript(WebPageGame& page, const std::string& text) {
    constexpr const char* NAME = "script";
    ParsedScript parsed = ParseScript(text, NAME);
    // The text is parsed before the session is touched: a bad script leaves the game shown as it
    // is, but still drops the script that was running.
    if (!parsed.error.empty()) {
        script.player.reset();
        script.result = DriveResult{DriveResult::BAD_INPUT, parsed.error};
        return;
    }
    SessionRun& run = ShowSessionFromHere(page, script);
    // Cleared so that the outcome of an earlier script is not taken for this one's.
    script.result.reset();
    const HeadlessOptions headless;
    // Earlier frames may have fitted the screen to the canvas, so it goes back to the headless
    // size. The session's callback leaves it alone while the script runs.
    run.GetEngine().SetScreenSize(headless.screenWidth, headless.screenHeight);
    script.player = std::make_unique<ScriptPlayer>(run.Driver(), std::move(parsed.commands), NAME);
}

std::string WebTestPage::ScriptResultJson() const {
    nlohmann::json result;
    const bool running = script.player && script.player->Running();
    result["running"] = running;
    // A running script reports -1 and an empty message, the same as when none has run, so callers
    // must look at `running` first.
    result["exitCode"] = !running && script.result ? script.result->exitCode : -1;
    result["message"] = !running && script.result ? script.result->message : "";
    return result.dump();
}

}  // namespace cornered
