#include "scenes/chase_widgets.h"

#include <string>

#include "platform/scene.h"
#include "scenes/chase_controls.h"
#include "scenes/chase_scene_names.h"
#include "scenes/widget_factory.h"

namespace cornered {
namespace {

using Names = ChaseSceneNames;

// Alpha 0.6 lets the board show through around the leave dialog, while DIALOG is nearly opaque so
// that text on it stays readable.
constexpr Color DIM{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color DIALOG{0.10f, 0.12f, 0.18f, 0.95f};
// Shared by the hints, the tutorial label and the speed status, so a change shows in all of them.
constexpr Color HINT_TEXT{1.0f, 0.92f, 0.45f, 1.0f};
constexpr Color WON_TEXT{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Color LOST_TEXT{1.0f, 0.35f, 0.3f, 1.0f};

// Where the widgets of a match in play sit: round the board, never over it. At view angle 0
// the main camera shows the board in the same canvas units on every screen shape (see
// ChaseViewFit): its near edge and exits just above the bottom strip, its far edge two thirds
// up, its sides slanting in between. The direction buttons stand at the sides halfway up
// (chase_controls.cpp); the aids, then the first-person row, along the top left; the
// first-person inset top centre, above the board's far edge; the chase time, the aid status,
// the hints and the tutorial's steps top right; the view slider in the bottom strip, between
// the exits.
constexpr Vec2 AID_SIZE{130.0f, 130.0f};
constexpr float AID_Y = -85.0f;
constexpr float AID_X[] = {85.0f, 230.0f, 375.0f};  // options, speed-up, slow-down

// The first-person row, anchored at the top centre: the button and its label while the view
// is on (the match controller moves them to y -350 when it is off, below the place it had).
constexpr Vec2 FPS_BUTTON_POSITION{-500.0f, -210.0f};
constexpr Vec2 FPS_TEXT_POSITION{-380.0f, -210.0f};
constexpr Vec2 FPS_BUTTON_SIZE{100.0f, 100.0f};
constexpr Vec2 FPS_TEXT_SIZE{170.0f, 50.0f};
constexpr WidgetRect INSET{{0.0f, -155.0f}, {480.0f, 270.0f}, WidgetRect::TOP};

// The column at the top right, in canvas units from that corner.
constexpr float RIGHT_COLUMN_X = -330.0f;
constexpr float RIGHT_COLUMN_WIDTH = 620.0f;
constexpr WidgetRect CHASE_TIME{{RIGHT_COLUMN_X, -50.0f}, {RIGHT_COLUMN_WIDTH, 60.0f}, WidgetRect::TOP_RIGHT};
constexpr WidgetRect AID_STATUS{{RIGHT_COLUMN_X, -120.0f}, {RIGHT_COLUMN_WIDTH, 60.0f}, WidgetRect::TOP_RIGHT};
constexpr WidgetRect HINT{{RIGHT_COLUMN_X, -200.0f}, {RIGHT_COLUMN_WIDTH, 90.0f}, WidgetRect::TOP_RIGHT};
// The tutorial's steps take the aid status's place: its match has no speed aids.
constexpr WidgetRect TUTORIAL_STEP{{RIGHT_COLUMN_X, -155.0f}, {RIGHT_COLUMN_WIDTH, 150.0f}, WidgetRect::TOP_RIGHT};
// Below them, clear of an up button on the right.
constexpr WidgetRect SKIP_TUTORIAL{{-500.0f, -285.0f}, {340.0f, 90.0f}, WidgetRect::TOP_RIGHT};

constexpr WidgetRect VIEW_ANGLE_SLIDER{{0.0f, 57.0f}, {560.0f, 64.0f}, WidgetRect::BOTTOM};
constexpr WidgetRect VIEW_ANGLE_LABEL{{0.0f, 122.0f}, {400.0f, 44.0f}, WidgetRect::BOTTOM};

// A dim layer larger than any screen's canvas, so a dialog holds every touch.
constexpr Vec2 FULL_SCREEN{4000.0f, 4000.0f};

// Returning the address lets a builder switch a widget off and store it in its field in one
// statement. The object has to outlive the call, since callers keep the pointer.
SceneObject* Hidden(SceneObject& object) {
    object.SetActive(false);
    return &object;
}

void BuildCountdown(Scene& scene, SceneObject& canvas, const ChaseWidgetOptions& options, ChaseWidgets& widgets) {
    // A count above 1 picks the two-escaper wording; 1 or less gets the singular.
    const std::string goal = options.escaperCount > 1 ? "Catch both escapers before one of them reaches an exit!"
                                                      : "Catch the escaper before it reaches an exit!";
    widgets.goalText = Hidden(
        CreateLabel(scene, Names::GOAL_TEXT, &canvas, {{0.0f, 150.0f}, {1500.0f, 120.0f}}, goal, {LabelStyle::LARGE})
            .Owner());
    // One rectangle serves all three stages, so each text takes the place of the one before. The
    // goal text is centred at y 150 too and would overlap a stage shown at the same time.
    const WidgetRect stage{{0.0f, 150.0f}, {400.0f, 240.0f}};
    widgets.oneText = Hidden(CreateLabel(scene, Names::ONE_TEXT, &canvas, stage, "1", {LabelStyle::TITLE}).Owner());
    widgets.twoText = Hidden(CreateLabel(scene, Names::TWO_TEXT, &canvas, stage, "2", {LabelStyle::TITLE}).Owner());
    widgets.goText = Hidden(CreateLabel(scene, Names::GO_TEXT, &canvas, stage, "Go!", {LabelStyle::TITLE}).Owner());
}

void BuildTutorialTexts(Scene& scene, SceneObject& canvas, ChaseWidgets& widgets) {
    widgets.navControlsEducationText = Hidden(
        CreateLabel(scene, Names::NAV_CONTROLS_EDUCATION_TEXT, &canvas, TUTORIAL_STEP,
                    "Let's learn the controls: follow the steps to catch the escaper.", {LabelStyle::NORMAL, HINT_TEXT})
            .Owner());
    widgets.skipNavControlsEducationButton = Hidden(CreateButton(scene, Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON,
                                                                 &canvas, SKIP_TUTORIAL, "Button", "Skip tutorial")
                                                        .Owner());
}

// Left active, unlike the countdown texts, so the bar is there from the start. Its range is 0 to
// 1, so progress is given as a fraction.
void BuildLoadingBar(Scene& scene, SceneObject& canvas, ChaseWidgets& widgets) {
    Slider& bar =
        CreateSlider(scene, Names::LOADING_BAR, &canvas, {{0.0f, -200.0f}, {800.0f, 40.0f}}, 0.0f, 1.0f, 0.0f);
    bar.interactable = false;  // it only shows progress
    // As a child of the bar, the text is placed relative to it: 60 above -200 puts it at y -140.
    // It also goes away with the bar, so one pointer controls both.
    CreateLabel(scene, Names::LOADING_TEXT, &bar.Owner(), {{0.0f, 60.0f}, {800.0f, 60.0f}}, "Preparing the board...",
                {LabelStyle::SMALL});
    widgets.loadingBar = &bar.Owner();
}

void BuildTopBar(Scene& scene, SceneObject& canvas, ChaseWidgets& widgets) {
    SceneObject& holder = CreateWidgetGroup(scene, Names::CHASE_TIME_OBJ, &canvas, CHASE_TIME);
    widgets.chaseTimeText = &CreateLabel(scene, Names::CHASE_TIME_TEXT, &holder, {{0.0f, 0.0f}, CHASE_TIME.size},
                                         "Chase Time: 0 s", {LabelStyle::NORMAL});
    widgets.chaseTimeObj = Hidden(holder);
    widgets.speedControlsStatus =
        &CreateLabel(scene, Names::SPEED_CONTROLS_STATUS, &canvas, AID_STATUS, "", {LabelStyle::NORMAL, HINT_TEXT});

    // Top left: the options panel's button, then the two speed aids.
    const auto aid = [](int i) { return WidgetRect{{AID_X[i], AID_Y}, AID_SIZE, WidgetRect::TOP_LEFT}; };
    widgets.collapsedButton = &CreateButton(scene, Names::COLLAPSED_BUTTON, &canvas, aid(0), "CollapsedButton");
    widgets.speedUpButton = &CreateButton(scene, Names::SPEED_UP_BUTTON, &canvas, aid(1), "SpeedUp");
    widgets.slowDownButton = &CreateButton(scene, Names::SLOW_DOWN_BUTTON, &canvas, aid(2), "SlowDown");
}

void BuildCameraControls(Scene& scene, SceneObject& canvas, ChaseWidgets& widgets) {
    widgets.viewAngle = &CreateSlider(scene, Names::VIEW_ANGLE_SLIDER, &canvas, VIEW_ANGLE_SLIDER,
                                      ChaseWidgetOptions::VIEW_ANGLE_MIN, ChaseWidgetOptions::VIEW_ANGLE_MAX, 0.0f);
    widgets.viewAngleLabel =
        &CreateLabel(scene, Names::VIEW_ANGLE_LABEL, &canvas, VIEW_ANGLE_LABEL, "View angle", {LabelStyle::SMALL})
             .Owner();
    widgets.fpsCameraButton = &CreateButton(scene, Names::FPS_CAMERA_BUTTON, &canvas,
                                            {FPS_BUTTON_POSITION, FPS_BUTTON_SIZE, WidgetRect::TOP}, "GreyDownArrow");
    widgets.fpsCameraText =
        &CreateLabel(scene, Names::FPS_CAMERA_TEXT, &canvas, {FPS_TEXT_POSITION, FPS_TEXT_SIZE, WidgetRect::TOP},
                     "First person", {LabelStyle::SMALL, {1.0f, 1.0f, 1.0f, 1.0f}, TextAlignment::Left})
             .Owner();
    // Draws nothing: the first-person camera's view is fitted into it.
    widgets.firstPersonInset = &CreateWidgetGroup(scene, Names::FIRST_PERSON_INSET, &canvas, INSET);
}

void BuildOptionsPanel(Scene& scene, SceneObject& canvas, ChaseWidgets& widgets) {
    Panel& panel = CreatePanel(scene, Names::COLLAPSABLE_PANEL, &canvas,
                               {{0.0f, -330.0f}, {640.0f, 420.0f}, WidgetRect::TOP}, DIALOG);
    SceneObject& object = panel.Owner();
    CreateLabel(scene, "OptionsTitle", &object, {{0.0f, 160.0f}, {600.0f, 60.0f}}, "Options", {LabelStyle::NORMAL});
    widgets.pathHighlightingCheckBox = &CreateToggle(scene, Names::PATH_HIGHLIGHTING_CHECK_BOX, &object,
                                                     {{0.0f, 70.0f}, {560.0f, 70.0f}}, "Show the escaper's path", true);
    widgets.leaveChaseButton = &CreateButton(scene, Names::LEAVE_CHASE_BUTTON, &object,
                                             {{0.0f, -40.0f}, {420.0f, 100.0f}}, "Button", "Leave the chase");
    CreateLabel(scene, "OptionsResumeText", &object, {{0.0f, -150.0f}, {600.0f, 50.0f}},
                "Tap the options button again to go on", {LabelStyle::SMALL});
    widgets.collapsablePanel = Hidden(object);
}

void BuildHints(Scene& scene, SceneObject& canvas, ChaseWidgets& widgets) {
    const LabelStyle hint{LabelStyle::SMALL, HINT_TEXT};
    widgets.speedUpEducation =
        Hidden(CreateLabel(scene, Names::SPEED_UP_EDUCATION, &canvas, HINT,
                           "Tap the speed-up button (top left) to run faster for five seconds", hint)
                   .Owner());
    widgets.slowDownEducation =
        Hidden(CreateLabel(scene, Names::SLOW_DOWN_EDUCATION, &canvas, HINT,
                           "Tap the slow-down button (top left) to slow the escapers for five seconds", hint)
                   .Owner());
    widgets.viewAngleEducation = Hidden(CreateLabel(scene, Names::VIEW_ANGLE_EDUCATION, &canvas, HINT,
                                                    "Slide the view angle (bottom) to look from higher up", hint)
                                            .Owner());
}

void BuildEndOfMatch(Scene& scene, SceneObject& canvas, ChaseWidgets& widgets) {
    widgets.caughtText = Hidden(CreateLabel(scene, Names::CAUGHT_TEXT, &canvas, {{0.0f, 250.0f}, {1300.0f, 100.0f}},
                                            "Caught one! Now catch the other one.", {LabelStyle::LARGE, WON_TEXT})
                                    .Owner());
    // Won and lost texts share the centre at y 200, as a match ends in one or the other.
    widgets.youWonText = Hidden(CreateLabel(scene, Names::YOU_WON_TEXT, &canvas, {{0.0f, 200.0f}, {1200.0f, 160.0f}},
                                            "You won!", {LabelStyle::TITLE, WON_TEXT})
                                    .Owner());
    widgets.youLostText = Hidden(CreateLabel(scene, Names::YOU_LOST_TEXT, &canvas, {{0.0f, 200.0f}, {1400.0f, 140.0f}},
                                             "You lost! An escaper got away.", {LabelStyle::LARGE, LOST_TEXT})
                                     .Owner());
    // The buttons reach up to y 70, below the won text's lower edge at 120 and the lost text's at
    // 130. Centres at -180 and 180 with a width of 320 leave 40 between the two.
    widgets.playAgainButton = &CreateButton(scene, Names::PLAY_AGAIN_BUTTON, &canvas,
                                            {{-180.0f, 20.0f}, {320.0f, 100.0f}}, "Button", "Play again");
    widgets.mainMenuButton = &CreateButton(scene, Names::MAIN_MENU_BUTTON, &canvas, {{180.0f, 20.0f}, {320.0f, 100.0f}},
                                           "Button", "Main menu");
    // These fields hold the Button component for binding handlers, so hiding goes through its
    // owner as a separate step.
    Hidden(widgets.playAgainButton->Owner());
    Hidden(widgets.mainMenuButton->Owner());
}

// The box ends at y -130 and the first-person button begins at -175, so the two do not meet. A
// taller box would start to cover it.
void BuildNoInternetDialog(Scene& scene, SceneObject& canvas, ChaseWidgets& widgets) {
    // Only as large as its box: the camera controls outside it keep working while it shows.
    Panel& dialog =
        CreatePanel(scene, Names::NO_INTERNET_CONNECTION_DIALOG, &canvas, {{0.0f, 0.0f}, {1000.0f, 260.0f}}, DIALOG);
    CreateLabel(scene, "NoInternetTitle", &dialog.Owner(), {{0.0f, 50.0f}, {950.0f, 80.0f}}, "No internet connection",
                {LabelStyle::LARGE, LOST_TEXT});
    CreateLabel(scene, "NoInternetBody", &dialog.Owner(), {{0.0f, -50.0f}, {950.0f, 60.0f}},
                "The chase starts as soon as the device is online.", {LabelStyle::SMALL});
    widgets.noInternetConnectionDialog = Hidden(dialog.Owner());
}

void BuildBackDialog(Scene& scene, SceneObject& canvas, ChaseWidgets& widgets) {
    Panel& dim = CreatePanel(scene, Names::BACK_BUTTON_DIALOG, &canvas, {{0.0f, 0.0f}, FULL_SCREEN}, DIM);
    // The dim layer is the root of the dialog: the box, texts and buttons are its children and
    // appear and vanish with it.
    SceneObject& dialog = dim.Owner();
    // Created before its siblings so that the texts and buttons are drawn over it. Created later,
    // it would cover Yes and No and take their touches.
    CreatePanel(scene, "BackDialogBox", &dialog, {{0.0f, 0.0f}, {900.0f, 420.0f}}, DIALOG);
    CreateLabel(scene, "BackDialogTitle", &dialog, {{0.0f, 110.0f}, {850.0f, 80.0f}}, "Leave the chase?",
                {LabelStyle::LARGE});
    CreateLabel(scene, "BackDialogBody", &dialog, {{0.0f, 30.0f}, {850.0f, 60.0f}},
                "This match will count as abandoned.", {LabelStyle::SMALL});
    widgets.yesButton =
        &CreateButton(scene, Names::YES_BUTTON, &dialog, {{-170.0f, -100.0f}, {280.0f, 100.0f}}, "Button", "Yes");
    widgets.noButton =
        &CreateButton(scene, Names::NO_BUTTON, &dialog, {{170.0f, -100.0f}, {280.0f, 100.0f}}, "Button", "No");
    widgets.backButtonDialog = Hidden(dialog);
}

// Over everything, the whole screen one button: coming back to the game, the first tap plays on.
void BuildPauseOverlay(Scene& scene, SceneObject& canvas, ChaseWidgets& widgets) {
    Panel& dim = CreatePanel(scene, Names::PAUSE_OVERLAY, &canvas, {{0.0f, 0.0f}, FULL_SCREEN}, DIM);
    SceneObject& overlay = dim.Owner();
    CreateLabel(scene, "PauseTitle", &overlay, {{0.0f, 60.0f}, {1200.0f, 200.0f}}, "Paused", {LabelStyle::TITLE});
    CreateLabel(scene, "PauseBody", &overlay, {{0.0f, -90.0f}, {1200.0f, 70.0f}}, "Tap anywhere to play on",
                {LabelStyle::NORMAL, HINT_TEXT});
    widgets.resumeButton = &CreateButton(scene, Names::RESUME_BUTTON, &overlay, {{0.0f, 0.0f}, FULL_SCREEN}, "");
    widgets.pauseOverlay = Hidden(overlay);
}

}  // namespace

ChaseWidgets BuildChaseWidgets(Scene& scene, const ChaseWidgetOptions& options) {
    ChaseWidgets widgets;
    SceneObject& canvas = scene.CreateObject(Names::CANVAS);
    widgets.canvas = &canvas;

    // Creation order is drawing order: what comes later lies on top and takes touches first.
    BuildDirectionControls(scene, canvas, widgets);
    BuildTopBar(scene, canvas, widgets);
    BuildCameraControls(scene, canvas, widgets);
    if (options.withHints) BuildHints(scene, canvas, widgets);
    BuildLoadingBar(scene, canvas, widgets);
    BuildCountdown(scene, canvas, options, widgets);
    BuildTutorialTexts(scene, canvas, widgets);
    BuildEndOfMatch(scene, canvas, widgets);
    BuildOptionsPanel(scene, canvas, widgets);
    BuildNoInternetDialog(scene, canvas, widgets);
    BuildBackDialog(scene, canvas, widgets);
    BuildPauseOverlay(scene, canvas, widgets);

    widgets.uiObjectsToDisable = {widgets.controls,
                                  widgets.splitControlsLeft,
                                  widgets.splitControlsRight,
                                  &widgets.speedUpButton->Owner(),
                                  &widgets.slowDownButton->Owner(),
                                  &widgets.speedControlsStatus->Owner(),
                                  &widgets.viewAngle->Owner(),
                                  widgets.viewAngleLabel,
                                  &widgets.fpsCameraButton->Owner(),
                                  widgets.fpsCameraText,
                                  &widgets.collapsedButton->Owner(),
                                  widgets.collapsablePanel};
    for (SceneObject* hint : {widgets.speedUpEducation, widgets.slowDownEducation, widgets.viewAngleEducation}) {
        if (hint != nullptr) widgets.uiObjectsToDisable.push_back(hint);
    }
    return widgets;
}

}  // namespace cornered
