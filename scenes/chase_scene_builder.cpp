/*
 * Turns a level number into a playable chase scene. The level picks a layout number, the level and
 * layout files are loaded, and only then are the world and the widgets built and joined together.
 * The wiring comes last because it copies pointers out of both and hangs callbacks on the buttons
 * that call into the match manager and the chaser. Failures travel as text: an empty string means
 * the scene is ready, anything else is the problem. When the engine loads a registered scene, a
 * check against the stored selected level runs before the build.
 */
#include "scenes/chase_scene_builder.h"

#include <array>
#include <functional>

#include "board/constants.h"
#include "board/stored_progress.h"
#include "board/utils.h"
#include "chaser/chaser_script.h"
#include "escaper/board_layout.h"
#include "escaper/escaper_script.h"
#include "match/game_manager_script.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/widgets/widgets.h"
#include "scenes/chase_view_fit.h"
#include "scenes/chase_widgets.h"
#include "scenes/chase_world.h"
#include "scenes/level_config.h"

namespace cornered {
namespace {

// Pointers to the chaser's member functions for one direction, so that a single loop can bind
// every direction button, whichever layout it belongs to.
struct DirectionHandlers {
    void (ChaserScript::*pressed)();
    void (ChaserScript::*released)();
    void (ChaserScript::*click)();
};

// In move-index order: left, right, down, up.
constexpr std::array<DirectionHandlers, 4> DIRECTION_HANDLERS = {{
    {&ChaserScript::OnLeftButtonPressed, &ChaserScript::OnLeftButtonReleased, &ChaserScript::OnLeftButtonClick},
    {&ChaserScript::OnRightButtonPressed, &ChaserScript::OnRightButtonReleased, &ChaserScript::OnRightButtonClick},
    {&ChaserScript::OnDownButtonPressed, &ChaserScript::OnDownButtonReleased, &ChaserScript::OnDownButtonClick},
    {&ChaserScript::OnUpButtonPressed, &ChaserScript::OnUpButtonReleased, &ChaserScript::OnUpButtonClick},
}};

// Pairs buttons and handlers by index alone, so the array must be filled in the order left, right,
// down, up. Index 2, for example, binds the down button to the three OnDown handlers. Both the
// block and the split buttons pass through here, so either layout drives the same chaser.
void BindDirectionButtons(const DirectionButtons& buttons, ChaserScript& chaser) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        const DirectionHandlers handlers = DIRECTION_HANDLERS[i];
        ChaserScript* script = &chaser;
        // The lambdas copy the handler row and the chaser's address, since both locals are gone by
        // the time a button fires. The chaser must therefore live as long as the buttons can call
        // back.
        buttons[i]->onPressed.push_back([script, handlers] { (script->*handlers.pressed)(); });
        buttons[i]->onReleased.push_back([script, handlers] { (script->*handlers.released)(); });
        buttons[i]->onClick.push_back([script, handlers] { (script->*handlers.click)(); });
    }
}

void OnClick(Button* button, GameManagerScript& manager, void (GameManagerScript::*handler)()) {
    GameManagerScript* script = &manager;
    // Appended rather than assigned, so callbacks already on the button keep working. The button
    // is dereferenced without a check and must not be null.
    button->onClick.push_back([script, handler] { (script->*handler)(); });
}

// Gathers in one struct what the manager needs from the world and the widgets. Both must be
// complete by now, because the pointers are copied once and a widget created later would not reach
// the manager. Where the match wants the scene object and the widgets hold the component, Owner()
// bridges the two, so those buttons and the check box must exist.
MatchWidgets MatchWidgetsOf(const ChaseWorld& world, const ChaseWidgets& widgets) {
    MatchWidgets match;
    match.mainCamera = world.mainCamera;
    match.chaseMusic = world.chaseMusic;
    match.applauseSound = world.applauseSound;
    match.winEffects = world.winEffects;
    match.controls = widgets.controls;
    match.splitControlsLeft = widgets.splitControlsLeft;
    match.splitControlsRight = widgets.splitControlsRight;
    match.viewAngle = widgets.viewAngle;
    match.youWonText = widgets.youWonText;
    match.youLostText = widgets.youLostText;
    match.playAgainButton = &widgets.playAgainButton->Owner();
    match.mainMenuButton = &widgets.mainMenuButton->Owner();
    match.backButtonDialog = widgets.backButtonDialog;
    match.pauseOverlay = widgets.pauseOverlay;
    match.goalText = widgets.goalText;
    match.oneText = widgets.oneText;
    match.twoText = widgets.twoText;
    match.goText = widgets.goText;
    match.chaseTimeObj = widgets.chaseTimeObj;
    match.chaser = world.chaser;
    match.escapers = world.escapers;
    match.noInternetConnectionDialog = widgets.noInternetConnectionDialog;
    match.speedUpEducation = widgets.speedUpEducation;
    match.slowDownEducation = widgets.slowDownEducation;
    match.viewAngleEducation = widgets.viewAngleEducation;
    match.speedUpButton = widgets.speedUpButton;
    match.slowDownButton = widgets.slowDownButton;
    match.speedControlsStatus = widgets.speedControlsStatus;
    match.chaseTimeText = widgets.chaseTimeText;
    match.firstPersonCamera = world.firstPersonCamera;
    match.fpsCameraButton = widgets.fpsCameraButton;
    match.fpsCameraText = widgets.fpsCameraText;
    // A copy, because the widgets are const here and the match's list gets one entry more than
    // theirs.
    std::vector<SceneObject*> hidden = widgets.uiObjectsToDisable;
    // The inset would cover the circling camera's view.
    hidden.push_back(world.firstPersonCamera);
    match.uiObjectsToDisable = hidden;
    match.navControlsEducationText = widgets.navControlsEducationText;
    match.skipNavControlsEducationButton = widgets.skipNavControlsEducationButton;
    match.collapsedButton = &widgets.collapsedButton->Owner();
    match.collapsablePanel = widgets.collapsablePanel;
    match.pathHighlightingCheckBox = &widgets.pathHighlightingCheckBox->Owner();
    return match;
}

void WireGameManager(GameManagerScript& manager, const ChaseWorld& world, const ChaseWidgets& widgets) {
    manager.widgets = MatchWidgetsOf(world, widgets);

    GameManagerScript* script = &manager;
    // The new value is dropped here, as it is for the check box below, because the manager's
    // handlers take no argument.
    widgets.viewAngle->onValueChanged.push_back([script](float) { script->OnViewAngleChange(); });
    widgets.pathHighlightingCheckBox->onValueChanged.push_back(
        [script](bool) { script->OnPathHighlightingCheckBoxChange(); });
    OnClick(widgets.playAgainButton, manager, &GameManagerScript::OnPlayAgainButtonClick);
    OnClick(widgets.mainMenuButton, manager, &GameManagerScript::OnMainMenuButtonClick);
    OnClick(widgets.yesButton, manager, &GameManagerScript::OnYesButtonClick);
    OnClick(widgets.noButton, manager, &GameManagerScript::OnNoButtonClick);
    OnClick(widgets.resumeButton, manager, &GameManagerScript::OnResumeButtonClick);
    OnClick(widgets.speedUpButton, manager, &GameManagerScript::OnSpeedUpButtonClick);
    OnClick(widgets.slowDownButton, manager, &GameManagerScript::OnSlowDownButtonClick);
    OnClick(widgets.fpsCameraButton, manager, &GameManagerScript::OnFPSCameraButtonClick);
    OnClick(widgets.collapsedButton, manager, &GameManagerScript::OnCollapsedButtonClick);
    OnClick(widgets.leaveChaseButton, manager, &GameManagerScript::OnLeaveChaseButtonClick);
    // This button is held as a scene object, unlike the others, so its Button component has to be
    // fetched first. The object must carry one, as OnClick dereferences the result.
    OnClick(widgets.skipNavControlsEducationButton->GetComponent<Button>(), manager,
            &GameManagerScript::OnSkipNavControlsEducationButtonClick);
}

// Gives the characters the widgets they drive themselves. All escapers share one loading bar and
// one caught text.
void WireCharacters(const ChaseWorld& world, const ChaseWidgets& widgets) {
    ChaserScript& chaser = *world.chaserScript;
    chaser.firstPersonCamera = world.firstPersonCamera;
    chaser.navButtonHighlight = widgets.navButtonHighlight;
    chaser.navControlsEducationText = widgets.navControlsEducationText;
    BindDirectionButtons(widgets.blockButtons, chaser);
    BindDirectionButtons(widgets.splitButtons, chaser);
    for (EscaperScript* escaper : world.escaperScripts) {
        escaper->loadingBar = widgets.loadingBar;
        escaper->caughtText = widgets.caughtText;
    }
}

// The escapers name their map files after the stored selected level: the scene of a level of
// another layout would find that layout's maps wrong for its board and overwrite them.
std::string SelectedLayoutMismatch(const SettingsStore& settings, int32_t level) {
    const std::optional<int32_t> layout = Utils::GetLayoutForLevel(level);
    const int32_t selectedLayout = Utils::GetFileSuffixForTheSelectedLevel(settings);
    // A level without a layout passes as no mismatch, so that BuildChaseScene can report it with
    // its own message. Otherwise layouts are compared, not levels: with five layouts in rotation,
    // level 7 plays layout 2 and loads while level 12 is selected, but is refused while level 3
    // is.
    if (!layout || *layout == selectedLayout) return "";
    return ChaseSceneName(level) + " plays layout " + std::to_string(*layout) + ", but the stored selected level " +
           std::to_string(StoredProgress::SelectedLevel(settings)) + " plays layout " + std::to_string(selectedLayout) +
           ": select level " + std::to_string(level) + " first (--level " + std::to_string(level) + ")";
}

}  // namespace

std::string ChaseSceneName(int32_t level) { return Constants::CHASE_SCENE + std::to_string(level); }

// Every check that can fail comes before the first object is created, so a returned problem leaves
// the scene as it was passed in.
std::string BuildChaseScene(Scene& scene, const std::filesystem::path& resourceFolder, int32_t level) {
    const std::optional<int32_t> layoutNumber = Utils::GetLayoutForLevel(level);
    if (!layoutNumber) return "there is no level " + std::to_string(level) + " (levels are 1 to 15)";
    const LevelConfigResult levelFile = LoadLevelConfig(LevelFilePath(resourceFolder, level));
    if (!levelFile.level) return levelFile.error;
    const BoardLayoutResult layoutFile = LoadBoardLayout(LayoutFilePath(resourceFolder, *layoutNumber));
    if (!layoutFile.layout) return layoutFile.error;

    ChaseWorld world = BuildChaseWorld(scene, *layoutFile.layout, *levelFile.level);
    ChaseWidgetOptions options;
    options.escaperCount = levelFile.level->escapers;
    options.withHints = levelFile.level->hints;
    const ChaseWidgets widgets = BuildChaseWidgets(scene, options);
    // The view fit is made with the world, before there are widgets, so it gets its inset only
    // now. Until then its Update leaves the inset camera alone.
    world.viewFit->inset = widgets.firstPersonInset;
    WireGameManager(*world.gameManager, world, widgets);
    // The same flag that chose the widget options above, so the manager and the widgets agree on
    // whether this level has hints.
    world.gameManager->levelShowsHints = levelFile.level->hints;
    WireCharacters(world, widgets);
    return "";
}

void RegisterChaseScenes(Engine& engine, const std::filesystem::path& resourceFolder) {
    for (int32_t level = 1; level <= Constants::MAX_LEVEL; ++level) {
        // The folder and the level are captured by value because the lambda runs at each load,
        // long after this loop has ended. The selected level is likewise read at load time, so a
        // selection made after registration counts.
        engine.RegisterScene(ChaseSceneName(level), [resourceFolder, level](Scene& scene) {
            const std::string mismatch = SelectedLayoutMismatch(scene.GetEngine().Settings(), level);
            return mismatch.empty() ? BuildChaseScene(scene, resourceFolder, level) : mismatch;
        });
    }
}

}  // namespace cornered
