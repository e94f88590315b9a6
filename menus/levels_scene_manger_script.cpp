/*
 * Keeps three things in step with selectedLevel: the camera's place along z, the level button's
 * place on the canvas and whether that button is shown. Start sets them from the stored progress,
 * and each swipe or wheel step then changes the selection by one and updates them in the same
 * order. The camera has to move before the button is placed, because the button's place is found
 * by projecting the label through the camera. The selection reaches the settings only in
 * LoadLevel.
 */
#include "menus/levels_scene_manger_script.h"

#include <algorithm>
#include <optional>
#include <string>

#include "board/constants.h"
#include "board/stored_progress.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widgets.h"

namespace cornered {

void LevelsSceneMangerScript::Start() {
    SettingsStore& settings = GetEngine().Settings();
    MarkLevelLabels(StoredProgress::MaxUnlockedLevel(settings));
    selectedLevel = StoredProgress::SelectedLevel(settings);
    if (levels.size() < static_cast<size_t>(Constants::MAX_LEVEL)) {
        Log("Level selection: the scene gives " + std::to_string(levels.size()) + " level labels instead of " +
            std::to_string(Constants::MAX_LEVEL) + "; the button stays where it is for the missing ones");
    }
    // The camera stands where the scene put it for level 1.
    if (mainCamera != nullptr && !levels.empty() && levels[0] != nullptr) {
        // Measured before the camera moves to the stored level, because the fade needs the plain
        // distance between camera and label; afterwards the result would be short by the shift.
        viewDistance = levels[0]->Position().z - mainCamera->Position().z;
    }
    // Level 3 moves the camera by 2 * 100 = 200 units; level 1 needs no move.
    if (selectedLevel >= 2) MoveCamera(static_cast<float>(selectedLevel - 1) * LEVEL_DISTANCE);
    // The button lies where the player swipes: a touch that browses is never a tap on it.
    if (Button* const button = levelButton != nullptr ? levelButton->GetComponent<Button>() : nullptr) {
        button->maxClickTravelY = minSwipeDistance;
    }
    PlaceLevelButton();
    // The selected level is always an unlocked one unless the settings were edited by hand;
    // a locked one must not be startable.
    EnableDisableLevelButton();
}

void LevelsSceneMangerScript::MarkLevelLabels(int32_t maxUnlockedLevel) const {
    const ResourceLoader& resources = GetEngine().Resources();
    const std::optional<ColorGradient> locked = resources.LoadGradientPreset(LOCKED_GRADIENT);
    const std::optional<ColorGradient> unlocked = resources.LoadGradientPreset(UNLOCKED_GRADIENT);
    for (size_t i = 0; i < levels.size(); ++i) {
        TextLabel3D* const label = levels[i] != nullptr ? levels[i]->GetComponent<TextLabel3D>() : nullptr;
        if (label == nullptr) continue;
        // Index i stands for level i + 1: with 3 levels unlocked, index 2 is open and index 3,
        // level 4, is locked.
        const bool isLocked = static_cast<int32_t>(i) + 1 > maxUnlockedLevel;
        const std::optional<ColorGradient>& gradient = isLocked ? locked : unlocked;
        // A preset that could not be loaded leaves the label with the gradient it has.
        if (gradient) label->gradient = *gradient;
        label->image = isLocked ? LOCKED_IMAGE : "";
    }
}

void LevelsSceneMangerScript::FadeLevelLabels() const {
    if (mainCamera == nullptr) return;
    // The z at which a label counts as the one in view; labels are faded by how far they lie
    // beyond it.
    const float viewZ = mainCamera->Position().z + viewDistance;
    for (SceneObject* object : levels) {
        TextLabel3D* const label = object != nullptr ? object->GetComponent<TextLabel3D>() : nullptr;
        if (label == nullptr) continue;
        // The distance is taken as a share of 100 * 2 = 200 units. The next label, 100 behind,
        // gets 0.5 and so an opacity of 1 - 0.25 = 0.75; at 200 it reaches 0. Labels nearer than
        // the view clamp to a share of 0 and stay opaque.
        const float fadedShare =
            std::clamp((object->Position().z - viewZ) / (LEVEL_DISTANCE * FADE_OUT_LEVELS), 0.0f, 1.0f);
        label->opacity = 1.0f - fadedShare * fadedShare;
    }
}

void LevelsSceneMangerScript::Update() {
    // Input comes before the fade so that the labels are faded for the camera's new place in the
    // same frame.
    HandleScrollOrSwipes();
    FadeLevelLabels();
    if (GetEngine().GetInput().GetKey(Key::Escape)) OnBackButtonClick();
}

void LevelsSceneMangerScript::OnBackButtonClick() { GetEngine().LoadScene(Constants::MAIN_MENU_SCENE); }

void LevelsSceneMangerScript::HandleScrollOrSwipes() {
    const Input& input = GetEngine().GetInput();
    const float scroll = input.ScrollDelta();
    // A turn of the wheel ends the method, so wheel and touches never both change the level in one
    // frame.
    if (scroll > 0.0f) {
        HandleSwipeDownOrScrollUp();
        return;
    }
    if (scroll < 0.0f) {
        HandleSwipeUpOrScrollDown();
        return;
    }
    for (const Touch& touch : input.Touches()) {
        if (touch.phase == TouchPhase::Began) {
            // Kept in a member because a swipe normally begins and ends in different frames.
            swipeStartPosition = {touch.x, touch.y, 0.0f};
        } else if (touch.phase == TouchPhase::Ended) {
            swipeEndPosition = {touch.x, touch.y, 0.0f};
            // Only the travel between the two ends counts: from y 300 to 270 gives -30 and goes to
            // the next level, while 15 either way, or exactly 20, does nothing.
            const float dy = touch.y - swipeStartPosition.y;
            if (dy < -minSwipeDistance) {
                HandleSwipeDownOrScrollUp();
            } else if (dy > minSwipeDistance) {
                HandleSwipeUpOrScrollDown();
            }
        }
    }
}

void LevelsSceneMangerScript::HandleSwipeDownOrScrollUp() {
    // Returning before anything changes keeps the camera and the selection together at the last
    // level; the method below does the same at level 1.
    if (selectedLevel >= Constants::MAX_LEVEL) return;
    ++selectedLevel;
    MoveCamera(LEVEL_DISTANCE);
    PlaceLevelButton();
    EnableDisableLevelButton();
}

void LevelsSceneMangerScript::HandleSwipeUpOrScrollDown() {
    if (selectedLevel <= 1) return;
    --selectedLevel;
    MoveCamera(-LEVEL_DISTANCE);
    PlaceLevelButton();
    EnableDisableLevelButton();
}

void LevelsSceneMangerScript::EnableDisableLevelButton() {
    if (levelButton == nullptr) return;
    const int32_t maxUnlockedLevel = StoredProgress::MaxUnlockedLevel(GetEngine().Settings());
    // LoadLevel does not look at the lock itself, so hiding the button is what keeps a locked
    // level from being started with it.
    levelButton->SetActive(maxUnlockedLevel >= selectedLevel);
}

void LevelsSceneMangerScript::LoadLevel() {
    SettingsStore& settings = GetEngine().Settings();
    // The choice is stored and saved before the scene is loaded, and the scene's name is the
    // common prefix followed by the level number.
    StoredProgress::SetSelectedLevel(settings, selectedLevel);
    settings.Save();
    GetEngine().LoadScene(Constants::CHASE_SCENE + std::to_string(selectedLevel));
}

void LevelsSceneMangerScript::MoveCamera(float deltaZ) const {
    if (mainCamera == nullptr) return;
    mainCamera->SetPosition(mainCamera->Position() + Vec3{0.0f, 0.0f, deltaZ});
}

void LevelsSceneMangerScript::PlaceLevelButton() const {
    // A selected level below 1 wraps to a huge index here and fails the bound test below, which
    // leaves the button where it is.
    const size_t index = static_cast<size_t>(selectedLevel - 1);
    const Camera* const camera = mainCamera != nullptr ? mainCamera->GetComponent<Camera>() : nullptr;
    RectTransform* const rect = levelButton != nullptr ? levelButton->GetComponent<RectTransform>() : nullptr;
    if (camera == nullptr || rect == nullptr || index >= levels.size() || levels[index] == nullptr) return;
    // The label's position goes from world to screen to canvas units, since the button's offset is
    // given in the last.
    const Vec3 screen = camera->WorldToScreenPoint(levels[index]->Position());
    const Canvas& canvas = GetEngine().GetCanvas();
    const Vec2 point = canvas.ScreenToCanvas(screen.x, screen.y);
    // The button keeps its anchor; its offset from the anchor puts its pivot on the point.
    const SceneObject* const parent = levelButton->Parent();
    const CanvasRect parentRect = parent != nullptr ? canvas.RectOf(*parent) : canvas.Bounds();
    // With a parent starting at x 0, 800 wide, and an anchor of 0.5, the anchor lies at 400; a
    // point at x 500 then gives an offset of 100.
    rect->anchoredPosition = {point.x - (parentRect.x + rect->anchor.x * parentRect.width),
                              point.y - (parentRect.y + rect->anchor.y * parentRect.height)};
}

}  // namespace cornered
