// The controls tutorial: the instruction label, the one interactable button, the blinking
// highlight next to it, and the chaser's progress along the path.
#include "chaser/nav_controls_education_handler.h"

#include <array>
#include <cassert>
#include <cmath>
#include <string>

#include "board/constants.h"
#include "board/game_status.h"
#include "board/match_controller.h"
#include "board/utils.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widgets.h"

namespace cornered {
namespace {

constexpr const char* INSTRUCTION_TEXT = "Press and hold {0} button";
// Must occur in INSTRUCTION_TEXT: the replacement uses the found position without a check, and
// std::string::replace throws when it is npos.
constexpr const char* INSTRUCTION_PLACEHOLDER = "{0}";
constexpr const char* GREAT_TEXT = "Great! ";
// By move index: left, right, down, up.
constexpr std::array<const char*, 4> DIRECTION_NAMES = {"left", "right", "down", "up"};

constexpr int32_t LEFT_MOVE = 0;
constexpr int32_t RIGHT_MOVE = 1;
constexpr int32_t DOWN_MOVE = 2;
constexpr int32_t UP_MOVE = 3;
// The grid moves a path step can be, by move index.
constexpr MoveArray UNIT_MOVES = GridMoves(static_cast<float>(Constants::RESOLUTION_FACTOR));
// Slack for rounding in the float coordinates when a path step is matched with a grid move.
constexpr float SAME_POSITION_DISTANCE = 0.1f;
// A chaser closer than this to the step's target (along the step's axis) has reached it.
constexpr float ARRIVAL_DISTANCE = 0.5f;
constexpr float BLINK_INTERVAL = 0.5f;

// Scene object names of one layout's four buttons. The order here is left, right, up, down, unlike
// the move index with down before up, so the names are read by member and not by index.
struct ButtonNames {
    const char* left;
    const char* right;
    const char* up;
    const char* down;
};
// Filled by position, so the names must follow the order of the struct's members.
constexpr ButtonNames SPLIT_BUTTON_NAMES = {"SplitLeftButton", "SplitRightButton", "SplitUpButton", "SplitDownButton"};
constexpr ButtonNames BLOCK_BUTTON_NAMES = {"LeftButton", "RightButton", "UpButton", "DownButton"};

// Anchored position and rotation given to the highlight for one move in one layout.
struct HighlightPose {
    float x;
    float y;
    float degrees;
};
// By move index, then by layout column: SPLIT, RIGHT, LEFT. Each is the button's place in
// its block plus an offset that puts the arrow beside it.
constexpr std::array<std::array<HighlightPose, 3>, 4> HIGHLIGHT_POSES = {{
    {{{-850.0f, -50.0f, -90.0f}, {625.0f, -50.0f, -90.0f}, {-875.0f, -50.0f, -90.0f}}},
    {{{850.0f, -50.0f, -90.0f}, {875.0f, -50.0f, -90.0f}, {-625.0f, -50.0f, -90.0f}}},
    {{{550.0f, -50.0f, 0.0f}, {575.0f, -50.0f, 0.0f}, {-575.0f, -50.0f, 180.0f}}},
    {{{-550.0f, 200.0f, 180.0f}, {575.0f, 200.0f, 0.0f}, {-575.0f, 200.0f, 180.0f}}},
}};

// The column of the highlight table. A stored layout that is none of the three shows the
// one-sided block at the left (the match controller places it so), hence the LEFT column.
size_t HighlightColumn(int32_t navControlsType) {
    if (navControlsType == Constants::SPLIT) return 0;
    if (navControlsType == Constants::RIGHT) return 1;
    return 2;
}

// Null when the scene has no such object or the object has no Button. The two helpers below accept
// that null.
Button* FindButton(const Scene& scene, const char* name) {
    SceneObject* object = scene.Find(name);
    return object != nullptr ? object->GetComponent<Button>() : nullptr;
}

void SetInteractable(Button* button, bool interactable) {
    if (button != nullptr) button->interactable = interactable;
}

// A missing button counts as not interactable, so during the tutorial the chaser refuses that
// direction.
bool IsInteractable(const Button* button) { return button != nullptr && button->interactable; }

}  // namespace

NavControlsEducationHandler::NavControlsEducationHandler(SceneObject* chaserObject, MatchController* manager,
                                                         SceneObject* highlight, SceneObject* educationText)
    : chaser(chaserObject),
      gameManager(manager),
      navButtonHighlight(highlight),
      navControlsEducationText(educationText),
      navControlsType(Constants::SPLIT) {
    // The chaser is used without null checks from here on, and only the pointer is kept, so the
    // object must outlive the handler. The other three pointers may be null.
    assert(chaser != nullptr && "the tutorial handler needs the chaser's scene object");
}

// Asks the controller on every call instead of keeping the answer. Without a controller there is
// no tutorial.
bool NavControlsEducationHandler::IsEducationMode() const {
    return gameManager != nullptr && gameManager->IsNavigationControlsEducationMode();
}

// Must run before the first update: the layout read here decides which buttons are looked up and
// which highlight column is used.
void NavControlsEducationHandler::Init() {
    navControlsType =
        chaser->GetScene().GetEngine().Settings().GetInt(Constants::NAVIGATION_CONTROLS, Constants::SPLIT);
    if (navControlsType != Constants::SPLIT && navControlsType != Constants::RIGHT &&
        navControlsType != Constants::LEFT) {
        Log("Controls tutorial: stored " + std::string(Constants::NAVIGATION_CONTROLS) + " " +
            std::to_string(navControlsType) + " is no control layout; pointing at the one-sided buttons on the left");
    }
    // Outside the tutorial the button pointers stay null, and the handler leaves the buttons'
    // interactable state alone.
    if (IsEducationMode()) FetchNavButtons();
}

void NavControlsEducationHandler::FetchNavButtons() {
    // An unknown layout takes the block names, which agrees with the left column HighlightColumn
    // gives it.
    const ButtonNames& names = navControlsType == Constants::SPLIT ? SPLIT_BUTTON_NAMES : BLOCK_BUTTON_NAMES;
    const Scene& scene = chaser->GetScene();
    leftButton = FindButton(scene, names.left);
    rightButton = FindButton(scene, names.right);
    upButton = FindButton(scene, names.up);
    downButton = FindButton(scene, names.down);
}

// The moves are worked out again at once, because path and movesForThePath must match index by
// index. The current step number is kept when a path is replaced.
void NavControlsEducationHandler::SetPathForNavControlsEducation(const std::vector<Vec3>& pathL) {
    path = pathL;
    UpdateMovesForThePath();
}

// Entry i is the move that leads from path[i] to path[i + 1], so three positions give two moves.
// Each grid move is tried from path[i], and the one that lands on the next position is taken.
void NavControlsEducationHandler::UpdateMovesForThePath() {
    // The test for fewer than two positions keeps the unsigned subtraction from wrapping around on
    // an empty path.
    const size_t steps = path.size() < 2 ? 0 : path.size() - 1;
    // A step that matches no grid move keeps this starting value.
    movesForThePath.assign(steps, LEFT_MOVE);
    for (size_t i = 0; i < steps; ++i) {
        for (size_t j = 0; j < UNIT_MOVES.size(); ++j) {
            const Vec3 reached = path[i] + UNIT_MOVES[j];
            const Vec3& next = path[i + 1];
            // The sum of the differences along the three axes, so a mismatch in height counts as
            // well.
            const float distance =
                std::fabs(reached.x - next.x) + std::fabs(reached.y - next.y) + std::fabs(reached.z - next.z);
            if (distance < SAME_POSITION_DISTANCE) {
                movesForThePath[i] = static_cast<int32_t>(j);
                break;
            }
        }
    }
}

// When this holds, path[currentPositionIndex + 1] exists too, since there is one move fewer than
// positions. The methods that show and advance a step index without checks of their own and rely
// on it.
bool NavControlsEducationHandler::HasStep() const {
    return currentPositionIndex >= 0 && static_cast<size_t>(currentPositionIndex) < movesForThePath.size();
}

// The index advances last, so label and highlight belong to the step being walked, and the next
// instruction appears on the following call. After the final step nothing more is updated here,
// and the label stays until the clean-up.
void NavControlsEducationHandler::UpdateNavControlsEducationObjects() {
    if (!IsEducationMode() || !HasStep()) return;
    UpdateNavControlsEducationText();
    HighlightNavControlButton();
    UpdateCurrentPositionIndex();
}

void NavControlsEducationHandler::UpdateNavControlsEducationText() {
    const int32_t move = movesForThePath[static_cast<size_t>(currentPositionIndex)];
    std::string text = INSTRUCTION_TEXT;
    const std::string placeholder = INSTRUCTION_PLACEHOLDER;
    text.replace(text.find(placeholder), placeholder.size(), DIRECTION_NAMES[static_cast<size_t>(move)]);
    // The praise is for a finished step, so the first instruction goes without it. At index 1 with
    // the down move the label reads "Great! Press and hold down button".
    if (currentPositionIndex != 0) text = GREAT_TEXT + text;
    if (navControlsEducationText == nullptr) return;
    if (auto* label = navControlsEducationText->GetComponent<TextLabel>()) label->text = text;
    navControlsEducationText->SetActive(true);
}

// The move equals one of the four constants, so one button is enabled and the other three are
// disabled. ChaserScript reads this state back to decide which direction it may take.
void NavControlsEducationHandler::HighlightNavControlButton() {
    const int32_t move = movesForThePath[static_cast<size_t>(currentPositionIndex)];
    SetInteractable(leftButton, move == LEFT_MOVE);
    SetInteractable(rightButton, move == RIGHT_MOVE);
    SetInteractable(downButton, move == DOWN_MOVE);
    SetInteractable(upButton, move == UP_MOVE);

    if (navButtonHighlight == nullptr) return;
    if (auto* rect = navButtonHighlight->GetComponent<RectTransform>()) {
        const HighlightPose& pose = HIGHLIGHT_POSES[static_cast<size_t>(move)][HighlightColumn(navControlsType)];
        rect->anchoredPosition = {pose.x, pose.y};
        rect->rotationDegrees = pose.degrees;
    }
    const float now = chaser->GetScene().GetEngine().GetClock().RealTime();
    // Each toggle restarts the wait, so the highlight is shown and hidden for a little over half a
    // unit of real time in turn. The start time begins at 0, so the first toggle comes once the
    // clock has passed 0.5.
    if (now - navButtonBlinkStartTime > BLINK_INTERVAL) {
        navButtonHighlight->SetActive(!navButtonHighlight->ActiveSelf());
        navButtonBlinkStartTime = now;
    }
}

// Advances by at most one step per call. It needs HasStep to have been true, as it reads both the
// move and the position after it.
void NavControlsEducationHandler::UpdateCurrentPositionIndex() {
    const size_t i = static_cast<size_t>(currentPositionIndex);
    const int32_t move = movesForThePath[i];
    const Vec3& target = path[i + 1];
    const Vec3 q = chaser->Position();
    // Only the distance along the step's axis counts, and a chaser past the target is there.
    float remaining = 0.0f;
    // For a left step to x = 3, a chaser at 3.6 has 0.6 left and goes on, one at 3.4 has 0.4 left
    // and has arrived, and one at 2.8 is past the target and counts as 0. The past-the-target case
    // matters because a long frame can carry the chaser over the arrival zone.
    switch (move) {
        case LEFT_MOVE:
            remaining = q.x <= target.x ? 0.0f : std::fabs(q.x - target.x);
            break;
        case RIGHT_MOVE:
            remaining = q.x >= target.x ? 0.0f : std::fabs(q.x - target.x);
            break;
        case DOWN_MOVE:
            remaining = q.z <= target.z ? 0.0f : std::fabs(q.z - target.z);
            break;
        default:
            remaining = q.z >= target.z ? 0.0f : std::fabs(q.z - target.z);
            break;
    }
    // Setting the chaser exactly onto the target removes the leftover distance, so the next step
    // starts from its path position and small errors do not add up from step to step.
    if (remaining < ARRIVAL_DISTANCE) {
        currentPositionIndex = static_cast<int32_t>(i + 1);
        chaser->SetPosition(target);
    }
}

void NavControlsEducationHandler::ClearNavControlsEducationObjects() {
    // IsEducationMode is false for a null controller, so the condition ends before the controller
    // is used. A paused or lost match keeps the label and the highlight; only a win hides them.
    if (!IsEducationMode() || gameManager->GameStatus() != GAME_WON) return;
    if (navControlsEducationText != nullptr) navControlsEducationText->SetActive(false);
    if (navButtonHighlight != nullptr) navButtonHighlight->SetActive(false);
}

bool NavControlsEducationHandler::IsLeftButtonInteractable() const { return IsInteractable(leftButton); }
bool NavControlsEducationHandler::IsRightButtonInteractable() const { return IsInteractable(rightButton); }
bool NavControlsEducationHandler::IsDownButtonInteractable() const { return IsInteractable(downButton); }
bool NavControlsEducationHandler::IsUpButtonInteractable() const { return IsInteractable(upButton); }

}  // namespace cornered
