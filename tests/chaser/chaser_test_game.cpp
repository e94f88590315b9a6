/*
 * Builds a chase scene in code and runs it in a headless session, so that tests can drive the
 * chaser frame by frame. The constructor first writes the settings, then registers BuildScene
 * under the name of the chosen level, loads that scene and runs one frame for the scripts to set
 * themselves up. After that, tests reach objects by name through Object, which throws when there
 * is none, and the other accessors build on it. Waiting for a match status is done by running
 * single frames until the controller reports it.
 */
#include "tests/chaser/chaser_test_game.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/animator.h"
#include "platform/box_collider.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widgets.h"

namespace cornered::testing {
namespace {

constexpr int32_t TUTORIAL_LEVEL = 1;
// Past the levels with hints, so the controller shows none over the tests.
constexpr int32_t PLAIN_LEVEL = 4;

// Only the seed and the frame time concern the session, which needs them when it is constructed.
// The remaining options go to the settings and to BuildScene.
HeadlessOptions SessionOptions(const ChaserSceneOptions& options) {
    HeadlessOptions session;
    session.seed = options.seed;
    session.frameTime = options.frameTime;
    return session;
}

// A null parent puts the widget at the top of the scene; otherwise it becomes a child of that
// object, as a button does in its block.
SceneObject& AddWidget(Scene& scene, const std::string& name, SceneObject* parent, Vec2 position, Vec2 size) {
    SceneObject& object = scene.CreateObject(name, parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.size = size;
    return object;
}

// The direction is the number BindButton switches on: 0 left, 1 right, 2 down, 3 up. It has to
// agree with the offset, which only places the button.
struct ButtonPlace {
    const char* name;
    Vec2 offset;
    int direction;  // move index
};

// Each block is a panel of buttons; a button sits left, right, above or below its centre.
constexpr Vec2 LEFT_OFFSET{-150.0f, 0.0f};
constexpr Vec2 RIGHT_OFFSET{150.0f, 0.0f};
constexpr Vec2 UP_OFFSET{0.0f, 150.0f};
constexpr Vec2 DOWN_OFFSET{0.0f, -150.0f};

// Each button gets three handlers: press, release and click. They hold the chaser by reference, so
// it must live as long as the button can still fire. Up is the default branch, so any number other
// than 0, 1 or 2 binds as up.
void BindButton(Button& button, ChaserScript& chaser, int direction) {
    switch (direction) {
        case 0:
            button.onPressed.push_back([&chaser] { chaser.OnLeftButtonPressed(); });
            button.onReleased.push_back([&chaser] { chaser.OnLeftButtonReleased(); });
            button.onClick.push_back([&chaser] { chaser.OnLeftButtonClick(); });
            break;
        case 1:
            button.onPressed.push_back([&chaser] { chaser.OnRightButtonPressed(); });
            button.onReleased.push_back([&chaser] { chaser.OnRightButtonReleased(); });
            button.onClick.push_back([&chaser] { chaser.OnRightButtonClick(); });
            break;
        case 2:
            button.onPressed.push_back([&chaser] { chaser.OnDownButtonPressed(); });
            button.onReleased.push_back([&chaser] { chaser.OnDownButtonReleased(); });
            button.onClick.push_back([&chaser] { chaser.OnDownButtonClick(); });
            break;
        default:
            button.onPressed.push_back([&chaser] { chaser.OnUpButtonPressed(); });
            button.onReleased.push_back([&chaser] { chaser.OnUpButtonReleased(); });
            button.onClick.push_back([&chaser] { chaser.OnUpButtonClick(); });
            break;
    }
}

// The block is created even if all its buttons are left out, so the controller's pointer to it is
// always set.
SceneObject& AddBlock(Scene& scene, const std::string& name, Vec2 position, const std::vector<ButtonPlace>& buttons,
                      const ChaserSceneOptions& options, ChaserScript& chaser) {
    SceneObject& block = AddWidget(scene, name, nullptr, position, {400.0f, 400.0f});
    for (const ButtonPlace& place : buttons) {
        const auto& missing = options.missingButtons;
        // The list holds std::string, so the comparison with the name is by text and not by
        // pointer.
        if (std::find(missing.begin(), missing.end(), place.name) != missing.end()) continue;
        SceneObject& object = AddWidget(scene, place.name, &block, place.offset, {100.0f, 100.0f});
        BindButton(object.AddComponent<Button>(), chaser, place.direction);
    }
    return block;
}

// The order matters where one object needs another: the chaser exists before the control blocks,
// because their buttons bind to it, and the widgets are handed to the controller once they are
// created.
void BuildScene(Scene& scene, const ChaserSceneOptions& options) {
    SceneObject& managerObject = scene.CreateObject(Constants::GAME_MANAGER);
    auto& manager = managerObject.AddComponent<GameManagerScript>();

    SceneObject& chaserObject = scene.CreateObject("Chaser");
    chaserObject.SetPosition(options.chaserStart);
    chaserObject.SetLocalScale(options.chaserScale);
    auto& chaser = chaserObject.AddComponent<ChaserScript>();
    chaser.speed = options.speed;
    for (int i = 0; i < options.characterCount; ++i) {
        SceneObject& model = scene.CreateObject("Character" + std::to_string(i), &chaserObject);
        // Every model gets an animator, which Animation relies on when it reads the flags without
        // a null check.
        model.AddComponent<Animator>();
        chaser.characters.push_back(&model);
    }
    for (size_t i = 0; i < options.obstacles.size(); ++i) {
        const TestObstacle& box = options.obstacles[i];
        SceneObject& obstacle = scene.CreateObject("Obstacle" + std::to_string(i));
        // The corners become a centre and a size: min (-1, 0, -1) and max (3, 2, 1) give position
        // (1, 1, 0) and size (4, 2, 2).
        obstacle.SetPosition((box.min + box.max) * 0.5f);
        auto& collider = obstacle.AddComponent<BoxCollider>();
        collider.size = box.max - box.min;
        obstacle.SetActive(box.active);
        // An inactive obstacle is listed too, so tests can check how the chaser treats one.
        chaser.obstacles.push_back(&obstacle);
    }
    SceneObject& camera = scene.CreateObject("FirstPersonCamera");
    camera.SetWorldRotation(options.fpsCameraRotation);
    chaser.firstPersonCamera = &camera;
    SceneObject& glow = scene.CreateObject("RedGlowDisc");
    glow.SetPosition({1.0f, -3.0f, 2.0f});
    chaser.redGlowDisc = &glow;

    SceneObject& label = AddWidget(scene, "NavControlsEducationText", nullptr, {0.0f, 300.0f}, {1200.0f, 100.0f});
    label.AddComponent<TextLabel>();
    label.SetActive(false);
    chaser.navControlsEducationText = &label;
    SceneObject& highlight = AddWidget(scene, "NavButtonHighlight", nullptr, {0.0f, 0.0f}, {80.0f, 80.0f});
    // The highlight must let touches through, or it would block the button it lies over.
    highlight.AddComponent<Panel>().blocksTouches = false;
    highlight.SetActive(false);
    chaser.navButtonHighlight = &highlight;

    manager.widgets.chaser = &chaserObject;
    // The controller and the chaser point to the same label, so a change made by one is seen by
    // the other.
    manager.widgets.navControlsEducationText = &label;
    manager.widgets.splitControlsLeft =
        &AddBlock(scene, "SplitControlsLeft", {-750.0f, 150.0f},
                  {{"SplitLeftButton", LEFT_OFFSET, 0}, {"SplitUpButton", UP_OFFSET, 3}}, options, chaser);
    manager.widgets.splitControlsRight =
        &AddBlock(scene, "SplitControlsRight", {750.0f, 150.0f},
                  {{"SplitRightButton", RIGHT_OFFSET, 1}, {"SplitDownButton", DOWN_OFFSET, 2}}, options, chaser);
    // This block has the same position as the right split block. Its button names differ from the
    // split ones, so a lookup by name is never ambiguous between the layouts.
    manager.widgets.controls = &AddBlock(scene, "Controls", {750.0f, 150.0f},
                                         {{"LeftButton", LEFT_OFFSET, 0},
                                          {"RightButton", RIGHT_OFFSET, 1},
                                          {"DownButton", DOWN_OFFSET, 2},
                                          {"UpButton", UP_OFFSET, 3}},
                                         options, chaser);
}

}  // namespace

// The settings have to be in place before the scene loads and its first frame runs, since the
// scripts' set-ups may read them.
ChaserTestGame::ChaserTestGame(ChaserSceneOptions options) : session(SessionOptions(options)) {
    SettingsStore& settings = Settings();
    settings.SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, "never");
    settings.SetInt(Constants::SELECTED_LEVEL, options.tutorial ? TUTORIAL_LEVEL : PLAIN_LEVEL);
    settings.SetInt(Constants::MAX_UNLOCKED_LEVEL, PLAIN_LEVEL);
    // A tutorial match needs both level 1 and a tutorial state of 0, so the two settings follow
    // the same option. For a plain match the state is 1, done.
    settings.SetInt(Constants::NAVIGATION_CONTROLS_EDUCATION, options.tutorial ? 0 : 1);
    settings.SetInt(Constants::NAVIGATION_CONTROLS, options.controlLayout);
    if (options.storedCharacterIndex) settings.SetInt(Constants::CHASER_CHARACTER_INDEX, *options.storedCharacterIndex);

    // The scene's name ends in the same level number that is stored as selected: 1 for the
    // tutorial, 4 otherwise.
    const std::string name =
        std::string(Constants::CHASE_SCENE) + std::to_string(options.tutorial ? TUTORIAL_LEVEL : PLAIN_LEVEL);
    // The options are captured by copy because the builder stays registered after the
    // constructor's parameter is gone.
    session.GetEngine().RegisterScene(name, [options](Scene& scene) {
        BuildScene(scene, options);
        return std::string();
    });
    session.LoadScene(name);
    session.RunFrames(1);  // the set-ups and the first per-frame step
}

GameManagerScript& ChaserTestGame::Controller() {
    return *Object(Constants::GAME_MANAGER).GetComponent<GameManagerScript>();
}

ChaserScript& ChaserTestGame::Chaser() { return *ChaserObject().GetComponent<ChaserScript>(); }

SceneObject& ChaserTestGame::ChaserObject() { return Object("Chaser"); }

// The handler exists only once the chaser has created it, so a call that comes too early fails
// with a message instead of a null dereference.
NavControlsEducationHandler& ChaserTestGame::Handler() {
    NavControlsEducationHandler* handler = Chaser().EducationHandler();
    if (handler == nullptr) throw std::runtime_error("the chaser has not set up its tutorial handler");
    return *handler;
}

// Inactive objects are found as well, which the label and the highlight need because they start
// hidden.
SceneObject& ChaserTestGame::Object(const std::string& name) {
    SceneObject* object = GetScene().FindIncludingInactive(name);
    if (object == nullptr) throw std::runtime_error("no object named " + name);
    return *object;
}

Button& ChaserTestGame::ButtonNamed(const std::string& name) {
    Button* button = Object(name).GetComponent<Button>();
    if (button == nullptr) throw std::runtime_error(name + " is not a button");
    return *button;
}

// Keeps the first flag found and stops at a second: idle and run together give "mixed", run alone
// gives "run".
std::string ChaserTestGame::Animation() {
    if (Chaser().character == nullptr) return "none";
    const Animator* animator = Chaser().character->GetComponent<Animator>();
    std::string found = "none";
    for (const char* flag : {"idle", "run", "win", "lose"}) {
        if (!animator->GetBool(flag)) continue;
        if (found != "none") return "mixed";
        found = flag;
    }
    return found;
}

// Needs a shown character, so call it only after the chaser has picked one. The world rotation
// includes the turn of the chaser the model is a child of.
Vec3 ChaserTestGame::ModelForward() { return Chaser().character->WorldRotation().Rotate({0.0f, 0.0f, 1.0f}); }

void ChaserTestGame::StartAndPlay() {
    Controller().StartGame();
    RunUntilStatus(GAME_IN_PLAY);
}

// The status is tested before the time, so a status that already holds returns without running a
// frame, and one reached in the last frame still counts. It is looked at once per frame, so a
// status that comes and goes within a frame is not noticed.
void ChaserTestGame::RunUntilStatus(int32_t status, double maxSeconds) {
    // The limit is measured on the engine's clock from the moment of the call.
    const double end = session.GetEngine().GetClock().RealTimePrecise() + maxSeconds;
    while (Controller().GameStatus() != status) {
        if (session.GetEngine().GetClock().RealTimePrecise() > end) {
            throw std::runtime_error("the match did not reach status " + std::to_string(status));
        }
        session.RunFrames(1);
    }
}

// Releases just the keys listed here; a test that holds another key must release it itself.
void ChaserTestGame::ReleaseAllKeys() {
    for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Escape}) session.SetKey(key, false);
}

// The tolerance applies to each axis separately and includes its bound. A NaN in either vector
// makes the result false.
bool NearlyEqual(const Vec3& a, const Vec3& b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// Uses the stream's default six significant digits, so two vectors that differ by less can print
// alike.
std::string ToText(const Vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

}  // namespace cornered::testing
