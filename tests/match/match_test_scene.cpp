#include "tests/match/match_test_scene.h"

#include <stdexcept>

#include "board/constants.h"
#include "chaser/chaser_script.h"
#include "escaper/escaper_script.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widgets.h"

namespace cornered::testing {
namespace {

HeadlessOptions MakeOptions(std::optional<uint64_t> seed) {
    HeadlessOptions options;
    options.seed = seed;
    options.frameTime = MatchTestGame::FRAME_TIME;
    return options;
}

// Lays widgets out on a grid in the upper half of the canvas, one cell each, so a touch at
// a widget's centre lands on it alone. Containers sit at the centre and take no touches;
// their children are placed like root widgets (relative to the canvas centre).
class WidgetGrid {
public:
    explicit WidgetGrid(Scene& target) : scene(target) {}

    SceneObject& Widget(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& object = scene.CreateObject(name, parent);
        auto& rect = object.AddComponent<RectTransform>();
        rect.size = {150.0f, 80.0f};
        rect.anchoredPosition = {-855.0f + 190.0f * static_cast<float>(cell % COLUMNS),
                                 40.0f + 110.0f * static_cast<float>(cell / COLUMNS)};
        ++cell;
        return object;
    }

    SceneObject& Container(const std::string& name) {
        SceneObject& object = scene.CreateObject(name);
        object.AddComponent<RectTransform>().size = {0.0f, 0.0f};
        return object;
    }

private:
    static constexpr int COLUMNS = 10;
    Scene& scene;
    int cell = 0;
};

SceneObject& Inactive(SceneObject& object) {
    object.SetActive(false);
    return object;
}

void BuildChaseScene(Scene& scene, const MatchSceneOptions& options) {
    SceneObject& managerObject = scene.CreateObject(Constants::GAME_MANAGER);
    auto& gm = managerObject.AddComponent<GameManagerScript>();
    WidgetGrid grid(scene);

    gm.mainCamera = &scene.CreateObject("MainCamera").AddComponent<Camera>();
    gm.chaseMusic = &scene.CreateObject("ChaseMusic");
    gm.chaseMusic->AddComponent<AudioSource>().clip = "ChaseMusic";
    gm.applauseSound = &Inactive(scene.CreateObject("ApplauseSound"));
    gm.applauseSound->AddComponent<AudioSource>().clip = "Applause";
    gm.winEffects = {&Inactive(scene.CreateObject("WinEffect0")), &Inactive(scene.CreateObject("WinEffect1"))};

    gm.controls = &grid.Widget("Controls");
    gm.splitControlsLeft = &grid.Widget("SplitControlsLeft");
    gm.splitControlsRight = &grid.Widget("SplitControlsRight");

    auto& slider = grid.Widget("ViewAngleSlider").AddComponent<Slider>();
    slider.minValue = 0.0f;
    slider.maxValue = 3.0f;
    slider.onValueChanged.push_back([&gm](float) { gm.OnViewAngleChange(); });
    gm.viewAngle = &slider;

    gm.youWonText = &Inactive(grid.Widget("YouWonText"));
    gm.youLostText = &Inactive(grid.Widget("YouLostText"));
    gm.playAgainButton = &Inactive(grid.Widget("PlayAgainButton"));
    gm.playAgainButton->AddComponent<Button>().onClick.push_back([&gm] { gm.OnPlayAgainButtonClick(); });
    gm.mainMenuButton = &Inactive(grid.Widget("MainMenuButton"));
    gm.mainMenuButton->AddComponent<Button>().onClick.push_back([&gm] { gm.OnMainMenuButtonClick(); });

    gm.backButtonDialog = &Inactive(grid.Container("BackButtonDialog"));
    grid.Widget("YesButton", gm.backButtonDialog).AddComponent<Button>().onClick.push_back([&gm] {
        gm.OnYesButtonClick();
    });
    grid.Widget("NoButton", gm.backButtonDialog).AddComponent<Button>().onClick.push_back([&gm] {
        gm.OnNoButtonClick();
    });

    gm.goalText = &Inactive(grid.Widget("GoalText"));
    gm.oneText = &Inactive(grid.Widget("OneText"));
    gm.twoText = &Inactive(grid.Widget("TwoText"));
    gm.goText = &Inactive(grid.Widget("GoText"));
    gm.chaseTimeObj = &Inactive(grid.Container("ChaseTimeObj"));
    gm.chaseTimeText = &grid.Widget("ChaseTimeText", gm.chaseTimeObj).AddComponent<TextLabel>();

    gm.chaser = &Inactive(scene.CreateObject("Chaser"));
    gm.chaser->AddComponent<ChaserScript>();
    for (int i = 0; i < options.escaperCount; ++i) {
        SceneObject& escaper = scene.CreateObject("Escaper" + std::to_string(i + 1));
        if (options.scriptedEscapers) {
            escaper.SetActive(false);
            escaper.AddComponent<EscaperScript>();
        }
        gm.escapers.push_back(&escaper);
    }

    gm.noInternetConnectionDialog = &Inactive(grid.Widget("NoInternetConnectionDialog"));
    if (options.withHints) {
        gm.speedUpEducation = &Inactive(grid.Widget("SpeedUpEducation"));
        gm.slowDownEducation = &Inactive(grid.Widget("SlowDownEducation"));
        gm.viewAngleEducation = &Inactive(grid.Widget("ViewAngleEducation"));
    }
    gm.speedUpButton = &grid.Widget("SpeedUpButton").AddComponent<Button>();
    gm.speedUpButton->onClick.push_back([&gm] { gm.OnSpeedUpButtonClick(); });
    gm.slowDownButton = &grid.Widget("SlowDownButton").AddComponent<Button>();
    gm.slowDownButton->onClick.push_back([&gm] { gm.OnSlowDownButtonClick(); });
    gm.speedControlsStatus = &grid.Widget("SpeedControlsStatus").AddComponent<TextLabel>();

    gm.firstPersonCamera = &scene.CreateObject("FirstPersonCamera");
    gm.firstPersonCamera->AddComponent<Camera>().depth = 1;
    gm.fpsCameraButton = &grid.Widget("FpsCameraButton").AddComponent<Button>();
    gm.fpsCameraButton->onClick.push_back([&gm] { gm.OnFPSCameraButtonClick(); });
    gm.fpsCameraText = &grid.Widget("FpsCameraText");

    gm.uiObjectsToDisable = std::vector<SceneObject*>{gm.controls, gm.splitControlsLeft, gm.splitControlsRight,
                                                      &gm.speedUpButton->Owner(), &gm.slowDownButton->Owner()};

    gm.navControlsEducationText = &Inactive(grid.Widget("NavControlsEducationText"));
    gm.skipNavControlsEducationButton = &Inactive(grid.Widget("SkipNavControlsEducationButton"));
    gm.skipNavControlsEducationButton->AddComponent<Button>().onClick.push_back([&gm] {
        gm.OnSkipNavControlsEducationButtonClick();
    });
    gm.collapsedButton = &grid.Widget("CollapsedButton");
    gm.collapsedButton->AddComponent<Button>().onClick.push_back([&gm] { gm.OnCollapsedButtonClick(); });
    gm.collapsablePanel = &Inactive(grid.Container("CollapsablePanel"));
    gm.pathHighlightingCheckBox = &grid.Widget("PathHighlightingCheckBox", gm.collapsablePanel);
    gm.pathHighlightingCheckBox->AddComponent<Toggle>().onValueChanged.push_back([&gm](bool) {
        gm.OnPathHighlightingCheckBoxChange();
    });
}

}  // namespace

MatchTestGame::MatchTestGame(MatchSceneOptions options, std::optional<uint64_t> seed) : session(MakeOptions(seed)) {
    Engine& engine = session.GetEngine();
    for (const char* name : {Constants::MAIN_MENU_SCENE, Constants::LEVELS_SCENE}) {
        engine.RegisterScene(name, [](Scene&) { return std::string(); });
    }
    for (int32_t level = 1; level <= Constants::MAX_LEVEL; ++level) {
        engine.RegisterScene(std::string(Constants::CHASE_SCENE) + std::to_string(level), [options](Scene& scene) {
            BuildChaseScene(scene, options);
            return std::string();
        });
    }
    engine.SetSceneLoadFailureHandler([](const std::string& message) { throw std::runtime_error(message); });
}

GameManagerScript& MatchTestGame::Controller() {
    SceneObject* object = session.CurrentScene().FindIncludingInactive(Constants::GAME_MANAGER);
    GameManagerScript* controller = object != nullptr ? object->GetComponent<GameManagerScript>() : nullptr;
    if (controller == nullptr) throw std::runtime_error("no match controller in " + SceneName());
    return *controller;
}

SceneObject& MatchTestGame::Object(const std::string& name) {
    SceneObject* object = session.CurrentScene().FindIncludingInactive(name);
    if (object == nullptr) throw std::runtime_error("no object named " + name + " in " + SceneName());
    return *object;
}

void MatchTestGame::StoreAfterMainMenu(int32_t selectedLevel, int32_t maxUnlockedLevel) {
    Settings().SetInt(Constants::SELECTED_LEVEL, selectedLevel);
    Settings().SetInt(Constants::MAX_UNLOCKED_LEVEL, maxUnlockedLevel);
    Settings().SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, "never");
}

void MatchTestGame::LoadLevel(int32_t level) {
    session.LoadScene(std::string(Constants::CHASE_SCENE) + std::to_string(level));
    session.RunFrames(1);
}

void MatchTestGame::StartAndPlay() {
    Controller().StartGame();
    RunUntilStatus(GAME_IN_PLAY);
}

void MatchTestGame::RunUntilStatus(int32_t status, double maxSeconds) {
    const double end = session.GetEngine().GetClock().RealTimePrecise() + maxSeconds;
    while (Controller().GameStatus() != status) {
        if (session.GetEngine().GetClock().RealTimePrecise() > end) {
            throw std::runtime_error("the match did not reach status " + std::to_string(status));
        }
        session.RunFrames(1);
    }
}

}  // namespace cornered::testing
