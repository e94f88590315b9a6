// The chaser's set-up, per-frame movement and presentation, and its button handlers.
#include "chaser/chaser_script.h"

#include <array>
#include <string>

#include "board/constants.h"
#include "board/game_status.h"
#include "board/match_controller.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace cornered {
namespace {

// Directions by move index, in the order they are tested: left, right, down, up.
constexpr int LEFT_DIRECTION = 0;
constexpr int RIGHT_DIRECTION = 1;
constexpr int DOWN_DIRECTION = 2;
constexpr int UP_DIRECTION = 3;
// ChooseDirection reads this table and its own array of button flags with the same index, so both
// must keep the order of the direction constants.
constexpr std::array<Key, 4> DIRECTION_KEYS = {Key::Left, Key::Right, Key::Down, Key::Up};

// The pose set-up gives the first-person camera: behind a chaser running down.
constexpr Vec3 FPS_CAMERA_START_OFFSET = {0.0f, 5.0f, 5.0f};
constexpr float FPS_CAMERA_START_TURN_DEGREES = 180.0f;
// Camera offsets by move index: five units behind the chaser and five above it.
constexpr std::array<Vec3, 4> FPS_CAMERA_OFFSETS = {Vec3{5.0f, 5.0f, 0.0f}, Vec3{-5.0f, 5.0f, 0.0f},
                                                    Vec3{0.0f, 5.0f, 5.0f}, Vec3{0.0f, 5.0f, -5.0f}};

}  // namespace

// A copy (on a clone) takes the scene wiring; its state is made at its own set-up.
ChaserScript::ChaserScript(const ChaserScript& other)
    : ClonableComponent(other),
      obstacles(other.obstacles),
      characters(other.characters),
      character(other.character),
      firstPersonCamera(other.firstPersonCamera),
      redGlowDisc(other.redGlowDisc),
      navButtonHighlight(other.navButtonHighlight),
      navControlsEducationText(other.navControlsEducationText),
      speed(other.speed) {}

// The order matters: ChooseCharacter sets the model that UpdateCharacter then puts into its idle
// pose, and the match controller must be found before the tutorial handler is built with it.
void ChaserScript::Start() {
    ChooseCharacter();
    moves = GridMoves(speed);
    UpdateCharacter(true, false, false, false);
    speedMultiplier = 1.0f;

    if (firstPersonCamera != nullptr) {
        firstPersonCamera->SetPosition(Owner().Position() + FPS_CAMERA_START_OFFSET);
        // About the camera's own vertical axis, so any tilt the scene gave it is kept.
        firstPersonCamera->SetWorldRotation(firstPersonCamera->WorldRotation() *
                                            Rotation::AboutY(FPS_CAMERA_START_TURN_DEGREES));
    }

    // A null result is allowed. Update then reads the status as GAME_NOT_STARTED, so the chaser
    // stands idle.
    gameManager = FindMatchController(GetScene());
    if (gameManager == nullptr) {
        Log("Chaser '" + Owner().Name() + "': no active \"" + Constants::GAME_MANAGER +
            "\" object with a match controller in scene " + GetScene().Name() + "; the chaser will not move");
    }
    // Built even without a match controller, because Update calls the handler without a null
    // check.
    navControlsEducationHandler = std::make_unique<NavControlsEducationHandler>(
        &Owner(), gameManager, navButtonHighlight, navControlsEducationText);
    // Read once, at set-up. IsDirectionAllowed relies on this copy, while the handler asks the
    // controller again on its own calls.
    navControlsEducationMode = gameManager != nullptr && gameManager->IsNavigationControlsEducationMode();
}

// Works in stages: the stored number is checked, the "any" choice becomes a definite index, and
// that index is fitted to the models the scene has. Only then is one model shown and kept in
// character.
void ChaserScript::ChooseCharacter() {
    int32_t index =
        GetEngine().Settings().GetInt(Constants::CHASER_CHARACTER_INDEX, Constants::DEFAULT_CHARACTER_INDEX);
    // ANY_CHARACTER_INDEX itself passes this check and is resolved below. The default is put in
    // before that step, so it may also be the "any" choice.
    if (index < 0 || index > Constants::ANY_CHARACTER_INDEX) {
        Log("Chaser: stored " + std::string(Constants::CHASER_CHARACTER_INDEX) + " " + std::to_string(index) +
            " is no character; using the default");
        index = Constants::DEFAULT_CHARACTER_INDEX;
    }
    if (index == Constants::ANY_CHARACTER_INDEX)
        index = GetEngine().NewRandom().Range(0, Constants::ANY_CHARACTER_INDEX);

    // A null character is a valid state: the methods that animate or turn the model test for it,
    // and the chaser can still move.
    if (characters.empty()) {
        Log("Chaser '" + Owner().Name() + "': the scene gives no character models; none is shown");
        character = nullptr;
        return;
    }
    // Comes after the random choice, so a drawn index is checked against the scene as well. With
    // three models, index 3 falls back to model 0.
    if (static_cast<size_t>(index) >= characters.size()) {
        Log("Chaser '" + Owner().Name() + "': the scene has no character model " + std::to_string(index) +
            "; showing model 0");
        index = 0;
    }
    // Goes through the whole list so that a model left active in the scene is switched off. A null
    // entry is skipped, and if it is the chosen one, character ends up null.
    for (size_t i = 0; i < characters.size(); ++i) {
        if (characters[i] != nullptr) characters[i]->SetActive(i == static_cast<size_t>(index));
    }
    character = characters[static_cast<size_t>(index)];
}

// Outside play, only the animation and the tutorial clean-up run. In play, the order is choose a
// direction, test the step, move, present the move, then advance the tutorial.
void ChaserScript::Update() {
    // Runs once, ahead of the first movement. In the tutorial, IsDirectionAllowed depends on the
    // buttons Init looks up and refuses a direction whose button is missing.
    if (!navControlsEducationHandlerInit) {
        navControlsEducationHandler->Init();
        navControlsEducationHandlerInit = true;
    }

    const int32_t status = gameManager != nullptr ? gameManager->GameStatus() : GAME_NOT_STARTED;
    // Held-button flags are not cleared here, so a button still down when play resumes moves the
    // chaser in that same frame.
    if (status != GAME_IN_PLAY) {
        UpdateAnimatorIfNotRunning(status);
        navControlsEducationHandler->ClearNavControlsEducationObjects();
        return;
    }

    // Stays the zero vector when no direction is chosen or the step is refused, which PresentMove
    // takes as standing still.
    Vec3 currentMove;
    if (const std::optional<int> direction = ChooseDirection()) {
        const Vec3 next = NextPosition(*direction);
        // A refused step leaves the chaser standing; it tries no other held direction.
        if (!IsRunningIntoObstacle(next) && !GoingIntoForbiddenSpace(next)) {
            Owner().SetPosition(next);
            // Holds the full entry from moves, not the shorter distance covered this frame,
            // because the facing and camera lookups compare it with the entries of that array.
            currentMove = moves[static_cast<size_t>(*direction)];
        }
    }
    PresentMove(currentMove);
    // Comes after the move, so arrival is judged on the new position. The buttons it enables here
    // decide which direction ChooseDirection accepts in the next frame.
    navControlsEducationHandler->UpdateNavControlsEducationObjects();
}

// With left and up both held, left wins. If the tutorial has enabled only the up button, left is
// passed over and up is returned.
std::optional<int> ChaserScript::ChooseDirection() const {
    const Input& input = GetEngine().GetInput();
    const std::array<bool, 4> buttonsDown = {leftButtonDown, rightButtonDown, downButtonDown, upButtonDown};
    for (int direction = LEFT_DIRECTION; direction <= UP_DIRECTION; ++direction) {
        const size_t d = static_cast<size_t>(direction);
        const bool requested = input.GetKey(DIRECTION_KEYS[d]) || buttonsDown[d];
        if (requested && IsDirectionAllowed(direction)) return direction;
    }
    return std::nullopt;
}

// The tutorial's limit covers the arrow keys too, since ChooseDirection asks here for both kinds
// of input. The default case is up, the one index left of the four.
bool ChaserScript::IsDirectionAllowed(int direction) const {
    if (!navControlsEducationMode) return true;
    switch (direction) {
        case LEFT_DIRECTION:
            return navControlsEducationHandler->IsLeftButtonInteractable();
        case RIGHT_DIRECTION:
            return navControlsEducationHandler->IsRightButtonInteractable();
        case DOWN_DIRECTION:
            return navControlsEducationHandler->IsDownButtonInteractable();
        default:
            return navControlsEducationHandler->IsUpButtonInteractable();
    }
}

Vec3 ChaserScript::NextPosition(int direction) const {
    const float factor = speedMultiplier * GetEngine().GetClock().FrameTime();
    return Owner().Position() + moves[static_cast<size_t>(direction)] * factor;
}

void ChaserScript::PresentMove(const Vec3& currentMove) {
    // A zero move only sets the idle animation. The camera, the facing and the glow disc keep what
    // the last real move gave them.
    if (Utils::GetString(currentMove) == Utils::GetString(Vec3{})) {
        UpdateCharacter(true, false, false, false);
        return;
    }
    UpdateCharacter(false, true, false, false);
    if (character != nullptr) Utils::UpdateCharacterOrientation(*character, currentMove, moves);
    // The owner has already moved by now, so the camera is placed from the new position.
    if (firstPersonCamera != nullptr) {
        firstPersonCamera->SetPosition(Owner().Position() + GetFPSCameraOffset(currentMove, moves));
        Utils::UpdateCharacterOrientation(*firstPersonCamera, currentMove, moves);
    }
    UpdateRedGlow();
}

void ChaserScript::OnLeftButtonClick() { StepOnClick(LEFT_DIRECTION); }
void ChaserScript::OnRightButtonClick() { StepOnClick(RIGHT_DIRECTION); }
void ChaserScript::OnUpButtonClick() { StepOnClick(UP_DIRECTION); }
void ChaserScript::OnDownButtonClick() { StepOnClick(DOWN_DIRECTION); }

// A click makes one frame-sized step at once, outside Update, under the same obstacle and border
// tests. The controller is looked up afresh, and nothing happens unless the match is in play.
void ChaserScript::StepOnClick(int direction) {
    const MatchController* const manager = FindMatchController(GetScene());
    if (manager == nullptr || manager->GameStatus() != GAME_IN_PLAY) return;
    const Vec3 next = NextPosition(direction);
    if (IsRunningIntoObstacle(next) || GoingIntoForbiddenSpace(next)) return;
    Owner().SetPosition(next);
    UpdateCharacter(false, true, false, false);
    if (character != nullptr)
        Utils::UpdateCharacterOrientation(*character, moves[static_cast<size_t>(direction)], moves);
}

void ChaserScript::SetPathForNavControlsEducation(const std::vector<Vec3>& pathL) {
    // Escapers hand paths over from their per-frame steps, after every set-up has run.
    if (navControlsEducationHandler != nullptr) navControlsEducationHandler->SetPathForNavControlsEducation(pathL);
}

// The callers here set exactly one of the four flags, so one animation state is asked for at a
// time.
void ChaserScript::UpdateCharacter(bool idle, bool run, bool win, bool lose) {
    if (character != nullptr) Utils::UpdateAnimator(*character, idle, run, win, lose);
}

void ChaserScript::UpdateRedGlow() {
    if (redGlowDisc == nullptr) return;
    const Vec3 position = Owner().Position();
    redGlowDisc->SetPosition({position.x, Constants::GLOW_DISC_Y, position.z});
}

// Takes the position the chaser would have, so it must be asked before the move is made. A local
// scale of 1 at x = 3 gives a box from 2.5 to 3.5 along x.
bool ChaserScript::IsRunningIntoObstacle(const Vec3& position) const {
    // The chaser's local scale is the size of its collision box.
    const Aabb box = Aabb::FromCenterAndSize(position, Owner().LocalScale());
    for (const SceneObject* obstacle : obstacles) {
        // An obstacle that is switched off does not block, nor does one without a box collider.
        if (obstacle == nullptr || !obstacle->ActiveSelf()) continue;
        const BoxCollider* collider = obstacle->GetComponent<BoxCollider>();
        if (collider != nullptr && collider->WorldBounds().Intersects(box)) return true;
    }
    return false;
}

// The borders belong to the board: a position exactly at MIN_X or MAX_X is accepted. Only the
// chaser's centre is tested, and its height plays no part.
bool ChaserScript::GoingIntoForbiddenSpace(const Vec3& position) const {
    return position.x < static_cast<float>(Constants::MIN_X) || position.x > static_cast<float>(Constants::MAX_X) ||
           position.z < static_cast<float>(Constants::MIN_Z) || position.z > static_cast<float>(Constants::MAX_Z);
}

// The win test comes first, so a caught escaper brings the win animation even while the match is
// paused. A status that no branch names leaves the animation as it is.
void ChaserScript::UpdateAnimatorIfNotRunning(int32_t gameStatus) {
    if (gameStatus == GAME_WON || anyEscaperCaught) {
        UpdateCharacter(false, false, true, false);
    } else if (gameStatus == GAME_LOST) {
        UpdateCharacter(false, false, false, true);
    } else if (gameStatus == GAME_NOT_STARTED || gameStatus == GAME_PAUSED) {
        UpdateCharacter(true, false, false, false);
    }
}

// The matching index picks the offset from the parallel table: the left move, index 0, gives (5,
// 5, 0), which lies on the side the chaser comes from. A move that is not in the array gives a
// zero offset, which would put the camera at the chaser's own position.
Vec3 ChaserScript::GetFPSCameraOffset(const Vec3& currentMove, const MoveArray& moveArray) const {
    const std::string text = Utils::GetString(currentMove);
    for (size_t k = 0; k < moveArray.size(); ++k) {
        if (Utils::GetString(moveArray[k]) == text) return FPS_CAMERA_OFFSETS[k];
    }
    return Vec3{};
}

}  // namespace cornered
