// The widgets of a chase scene on the 1920 x 1080 canvas: the direction buttons in their
// three control layouts, the tutorial's label, highlight and skip button, the loading bar,
// the countdown, the chase time, the aids (speed buttons, view-angle slider, first-person
// button and the inset its view is drawn in, options panel), the hints of the first levels,
// the end-of-match texts and buttons, the two dialogs and the pause overlay. During play they
// keep clear of the board as the main camera shows it at view angle 0 (chase_widgets.cpp
// draws the plan). Most widgets are anchored at the canvas centre; the ones along the top and
// bottom edges are anchored there.
//
// The control blocks sit where the match controller and the tutorial expect them: the
// one-sided block at (+-750, 150), the split halves at (-750, 150) and (750, 150), each
// button beside the spot where the tutorial puts its highlight for that button (an arrow,
// pointing right when unturned, turned as the tutorial says).
#pragma once

#include <array>
#include <vector>

namespace cornered {

class Button;
class Scene;
class SceneObject;
class Slider;
class TextLabel;
class Toggle;

// Direction buttons in move-index order: left, right, down, up.
using DirectionButtons = std::array<Button*, 4>;

struct ChaseWidgets {
    SceneObject* canvas = nullptr;

    SceneObject* controls = nullptr;
    SceneObject* splitControlsLeft = nullptr;
    SceneObject* splitControlsRight = nullptr;
    DirectionButtons blockButtons{};
    DirectionButtons splitButtons{};

    SceneObject* navButtonHighlight = nullptr;
    SceneObject* navControlsEducationText = nullptr;
    SceneObject* skipNavControlsEducationButton = nullptr;

    SceneObject* loadingBar = nullptr;
    SceneObject* goalText = nullptr;
    SceneObject* oneText = nullptr;
    SceneObject* twoText = nullptr;
    SceneObject* goText = nullptr;

    SceneObject* chaseTimeObj = nullptr;
    TextLabel* chaseTimeText = nullptr;
    SceneObject* caughtText = nullptr;
    Button* speedUpButton = nullptr;
    Button* slowDownButton = nullptr;
    TextLabel* speedControlsStatus = nullptr;
    Slider* viewAngle = nullptr;
    SceneObject* viewAngleLabel = nullptr;
    Button* fpsCameraButton = nullptr;
    SceneObject* fpsCameraText = nullptr;
    SceneObject* firstPersonInset = nullptr;
    Button* collapsedButton = nullptr;
    SceneObject* collapsablePanel = nullptr;
    Toggle* pathHighlightingCheckBox = nullptr;
    Button* leaveChaseButton = nullptr;

    // Null on levels without hints.
    SceneObject* speedUpEducation = nullptr;
    SceneObject* slowDownEducation = nullptr;
    SceneObject* viewAngleEducation = nullptr;

    SceneObject* youWonText = nullptr;
    SceneObject* youLostText = nullptr;
    Button* playAgainButton = nullptr;
    Button* mainMenuButton = nullptr;

    SceneObject* noInternetConnectionDialog = nullptr;
    SceneObject* backButtonDialog = nullptr;
    Button* yesButton = nullptr;
    Button* noButton = nullptr;
    SceneObject* pauseOverlay = nullptr;
    Button* resumeButton = nullptr;

    // What the won sequence hides while the camera circles the board.
    std::vector<SceneObject*> uiObjectsToDisable;
};

struct ChaseWidgetOptions {
    static constexpr float VIEW_ANGLE_MIN = 0.0f;
    static constexpr float VIEW_ANGLE_MAX = 3.0f;

    int escaperCount = 1;
    bool withHints = false;
};

ChaseWidgets BuildChaseWidgets(Scene& scene, const ChaseWidgetOptions& options);

}  // namespace cornered
