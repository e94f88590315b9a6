/*
 * Builds an engine on headless services and drives it frame by frame from scripted input. Touches
 * and scrolling are queued and key states kept in the session; Frame hands them to the engine's
 * input, runs the engine and then calls the afterFrame hook. Waiting, touching and the widget
 * helpers advance the game through Frame, so one helper call can take several frames. Calls that
 * need a widget by name check it through Require, which throws the message WidgetProblem builds,
 * so a scene must be loaded first.
 */
#include "platform/headless/headless_session.h"

#include <algorithm>
#include <stdexcept>

#include "platform/frame_boundary_task_runner.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/widgets.h"

namespace cornered {

HeadlessSession::HeadlessSession(HeadlessOptions options)
    : frameTime(options.frameTime), afterFrame(std::move(options.afterFrame)) {
    EngineServices services;
    if (options.settings) {
        services.settings = std::move(options.settings);
    } else {
        services.settings = options.settingsFile ? std::make_unique<SettingsStore>(*options.settingsFile)
                                                 : std::make_unique<SettingsStore>();
    }
    // Reads run at the frame boundary after they start, so a run repeats frame for frame.
    services.resources = std::make_unique<ResourceLoader>(
        options.resourceFolder, std::make_unique<FrameBoundaryTaskRunner>(), options.cacheFolder);
    auto systemServices = std::make_unique<HeadlessSystem>();
    systemServices->packageIdentifier = options.packageIdentifier;
    // The plain pointer is taken before ownership moves into the services, because the tests need
    // the concrete type afterwards. The analytics and scripted HTTP clients below are handled the
    // same way.
    system = systemServices.get();
    services.system = std::move(systemServices);
    auto analyticsClient = std::make_unique<RecordingAnalyticsClient>();
    analyticsClient->forwardTo = std::move(options.analytics);
    analytics = analyticsClient.get();
    services.analytics = std::move(analyticsClient);
    // The engine does not exist yet when the scripted client is made; it posts through it
    // once it does.
    auto engineSlot = std::make_shared<Engine*>(nullptr);
    if (options.http) {
        services.http = std::move(options.http);
    } else {
        auto http = std::make_unique<ScriptedHttpClient>(
            [engineSlot](std::function<void()> task) { (*engineSlot)->PostToMainThread(std::move(task)); });
        scriptedHttp = http.get();
        services.http = std::move(http);
    }
    engine = std::make_unique<Engine>(std::move(services));
    *engineSlot = engine.get();
    engine->SetScreenSize(options.screenWidth, options.screenHeight);
    if (options.seed) engine->Randomness().SetSeed(*options.seed);
}

Scene& HeadlessSession::CurrentScene() {
    Scene* scene = engine->CurrentScene();
    if (scene == nullptr) throw std::runtime_error("no scene is loaded");
    return *scene;
}

void HeadlessSession::LoadScene(std::string_view name) { engine->LoadScene(name); }

void HeadlessSession::Frame() {
    std::vector<cornered::Touch> touches = std::move(queuedTouches);
    // A moved-from vector has no guaranteed contents, so it is cleared before new touches are
    // queued.
    queuedTouches.clear();
    for (const auto& [id, finger] : fingers) {
        const bool touchedThisFrame =
            std::any_of(touches.begin(), touches.end(), [id = id](const Touch& touch) { return touch.fingerId == id; });
        // A finger that is down but has no event of its own this frame is reported as Stationary
        // at its last position. One with a queued touch is skipped, or the game would see the same
        // finger twice in a frame.
        if (finger.down && !touchedThisFrame) {
            touches.push_back({id, TouchPhase::Stationary, finger.position.x, finger.position.y});
        }
    }
    engine->GetInput().BeginFrame(keys, std::move(touches), queuedScroll);
    // Scrolling lasts one frame, while keys stay as SetKey left them until it is called again.
    queuedScroll = 0.0f;
    engine->RunFrame(frameTime);
    if (afterFrame) afterFrame(*engine, frameTime);
}

void HeadlessSession::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void HeadlessSession::Wait(double seconds) {
    // The small allowance absorbs rounding: sixty steps of 1/60 may add up to slightly less than
    // 1.0, which would otherwise cost an extra frame. The loop tests after the frame, so even a
    // wait of zero seconds runs one.
    const double end = engine->GetClock().RealTimePrecise() + seconds - 1e-9;
    do {
        Frame();
    } while (engine->GetClock().RealTimePrecise() < end);
}

std::optional<std::string> HeadlessSession::WidgetProblem(std::string_view name, WidgetKind kind, int option) {
    const Scene* scene = engine->CurrentScene();
    if (scene == nullptr) return "no scene is loaded";
    const SceneObject* object = scene->Find(name);
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (object == nullptr) return "no active object named " + quoted + " in " + scene->Name();
    switch (kind) {
        case WidgetKind::Any:
            break;
        case WidgetKind::Slider:
            if (object->GetComponent<Slider>() == nullptr) return quoted + " is not a slider";
            break;
        case WidgetKind::Toggle:
            if (object->GetComponent<Toggle>() == nullptr) return quoted + " is not a toggle";
            break;
        // Only this kind looks at the option index; valid ones run from 0 to the number of options
        // less one.
        case WidgetKind::Dropdown: {
            const Dropdown* dropdown = object->GetComponent<Dropdown>();
            if (dropdown == nullptr) return quoted + " is not a drop-down";
            if (option < 0 || option >= static_cast<int>(dropdown->options.size())) {
                return quoted + " has no option " + std::to_string(option);
            }
            break;
        }
        case WidgetKind::Label:
            if (object->GetComponent<TextLabel>() == nullptr && object->GetComponent<TextLabel3D>() == nullptr) {
                return quoted + " has no text";
            }
            break;
    }
    return std::nullopt;
}

SceneObject& HeadlessSession::Require(std::string_view name, WidgetKind kind, int option) {
    if (std::optional<std::string> problem = WidgetProblem(name, kind, option)) throw std::runtime_error(*problem);
    // WidgetProblem has already found both the scene and the object, so this lookup needs no null
    // check.
    return *engine->CurrentScene()->Find(name);
}

Vec2 HeadlessSession::ScreenCenterOf(std::string_view name) {
    SceneObject& object = Require(name);
    const Canvas& canvas = engine->GetCanvas();
    return canvas.CanvasToScreen(canvas.RectOf(object).Center());
}

void HeadlessSession::TouchScreen(TouchPhase phase, float x, float y, int fingerId) {
    queuedTouches.push_back({fingerId, phase, x, y});
    Finger& finger = fingers[fingerId];
    finger.position = {x, y};
    // Ended and Cancelled mark the finger as up, so later frames add no Stationary touch for it.
    // Its entry stays in the map with the last position.
    finger.down = phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
    Frame();
}

void HeadlessSession::Scroll(float delta) {
    queuedScroll += delta;
    Frame();
}

void HeadlessSession::Press(std::string_view name, int fingerId) {
    // The name is checked here, before any touch is queued, so a failed press throws without
    // running a frame.
    const Vec2 center = ScreenCenterOf(name);
    TouchScreen(TouchPhase::Began, center.x, center.y, fingerId);
}

void HeadlessSession::Release(std::string_view name, int fingerId) {
    (void)Require(name);
    // The name is only checked; the finger lifts where it last touched, not at the widget's
    // present centre.
    LiftFinger(fingerId);
}

void HeadlessSession::LiftFinger(int fingerId) {
    // Where the finger was pressed: the widget may have moved, as for a player.
    const Vec2 position = fingers[fingerId].position;
    TouchScreen(TouchPhase::Ended, position.x, position.y, fingerId);
}

void HeadlessSession::Click(std::string_view name, int fingerId) {
    // Press and LiftFinger run one frame each, so a click takes two: Began in the first, Ended in
    // the second.
    Press(name, fingerId);
    // A widget that went away as it was touched is let go of all the same, as by a player.
    LiftFinger(fingerId);
}

void HeadlessSession::HoldWidget(std::string_view name, double seconds) {
    Press(name);
    Wait(seconds);
    // Lifts at the recorded position without looking the name up again, since the widget may have
    // gone inactive during the wait.
    const Vec2 position = fingers[0].position;
    TouchScreen(TouchPhase::Ended, position.x, position.y);
}

void HeadlessSession::HoldKey(Key key, double seconds) {
    // Setting a key runs no frame, so the first frame of the wait is the first to see it held.
    SetKey(key, true);
    Wait(seconds);
    SetKey(key, false);
    // Lets the game see the key released before the call returns.
    Frame();
}

void HeadlessSession::SetSlider(std::string_view name, float value) {
    Slider* slider = Require(name, WidgetKind::Slider).GetComponent<Slider>();
    // Sets the value directly instead of dragging the knob. A slider that is not interactable
    // keeps its value, but the frame below still runs.
    if (slider->interactable) slider->SetValue(value);
    Frame();
}

void HeadlessSession::SetToggle(std::string_view name, bool on) {
    const Toggle* toggle = Require(name, WidgetKind::Toggle).GetComponent<Toggle>();
    // A toggle already in the wanted state is left alone and no frame runs. Otherwise it gets a
    // real click, which a covering widget can block, so callers should check the state if it
    // matters.
    if (toggle->IsOn() != on) Click(name);
}

void HeadlessSession::SelectOption(std::string_view name, int index) {
    const Dropdown* dropdown = Require(name, WidgetKind::Dropdown, index).GetComponent<Dropdown>();
    Click(name);  // opens the list
    // The click may not open the list, for example when a dialog covers the drop-down; the
    // selection is then dropped without an error.
    if (!dropdown->IsExpanded()) return;
    const Canvas& canvas = engine->GetCanvas();
    // The option's rectangle is in canvas units, while touches are in screen pixels, hence the
    // conversion.
    const Vec2 option = canvas.CanvasToScreen(canvas.OptionRect(*dropdown, index).Center());
    TouchScreen(TouchPhase::Began, option.x, option.y);
    TouchScreen(TouchPhase::Ended, option.x, option.y);
}

std::string HeadlessSession::LabelText(std::string_view name) {
    const SceneObject& object = Require(name, WidgetKind::Label);
    if (const TextLabel* label = object.GetComponent<TextLabel>()) return label->text;
    // Require has made sure that one of the two label kinds is present, so without a TextLabel
    // this one exists. An object with both gives the TextLabel's text.
    return object.GetComponent<TextLabel3D>()->text;
}

// Throws when no scene is loaded, instead of answering false.
bool HeadlessSession::IsActive(std::string_view name) { return CurrentScene().Find(name) != nullptr; }

}  // namespace cornered
