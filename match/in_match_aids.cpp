// The aids of a match: the speed-up and slow-down, the camera's view angle, the
// first-person camera, the hints of the first levels, the options panel with the
// path-highlighting check box, and the tutorial's skip button.
#include <cstdint>

#include "board/constants.h"
#include "board/stored_progress.h"
#include "chaser/chaser_script.h"
#include "escaper/escaper_script.h"
#include "match/activation.h"
#include "match/game_manager_script.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/rotation.h"
#include "platform/scene_object.h"
#include "platform/widgets/widgets.h"

namespace cornered {
namespace {

using match_detail::IsActive;
using match_detail::SetActive;
using match_detail::SetAnchoredPosition;

constexpr int32_t SPEED_UP_HINT = 0;
constexpr int32_t SLOW_DOWN_HINT = 1;
constexpr int32_t VIEW_ANGLE_HINT = 2;
// A speed aid used more often than this, or the slider used at all, needs no more hints.
constexpr int32_t MAX_SPEED_AID_USES_FOR_HINT = 2;
constexpr int32_t MAX_VIEW_ANGLE_USES_FOR_HINT = 0;
// The last level whose matches show hints.
constexpr int32_t LAST_HINT_LEVEL = 3;

constexpr float FPS_BUTTON_X = -500.0f;
constexpr float FPS_TEXT_X = -380.0f;
constexpr float FPS_ROW_Y_WHEN_ON = -210.0f;
constexpr float FPS_ROW_Y_WHEN_OFF = -350.0f;

void SetButtonImage(SceneObject* object, const char* image) {
    if (object == nullptr) return;
    if (auto* button = object->GetComponent<Button>()) button->image = image;
}

// A count edited by hand to the largest int stays there rather than overflowing.
void AddOneToCount(SettingsStore& settings, const char* key) {
    const int32_t count = settings.GetInt(key, 0);
    settings.SetInt(key, count < INT32_MAX ? count + 1 : count);
}

}  // namespace

void GameManagerScript::OnSpeedUpButtonClick() {
    if (gameStatus != GAME_IN_PLAY || speedControls) return;
    AddOneToCount(Settings(), Constants::TOTAL_SPEED_UPS_USED);
    Settings().Save();
    HideEducationTexts();
    speedControls = true;
    speedControlsOnStartTime = RealTime();
    if (ChaserScript* script = GetChaserScript()) script->IncreaseSpeed();
    EnableDisableSpeedControls(false);
    if (speedControlsStatus != nullptr) speedControlsStatus->text = YOUR_SPEED_IS_DOUBLED;
    ++speedUpCount;
}

void GameManagerScript::OnSlowDownButtonClick() {
    if (gameStatus != GAME_IN_PLAY || speedControls) return;
    AddOneToCount(Settings(), Constants::TOTAL_SLOW_DOWNS_USED);
    Settings().Save();
    HideEducationTexts();
    speedControls = true;
    speedControlsOnStartTime = RealTime();
    // Every escaper, a caught and hidden one too, so all of them get their speed back.
    for (EscaperScript* script : GetEscaperScripts()) script->DecreaseSpeed();
    EnableDisableSpeedControls(false);
    if (speedControlsStatus != nullptr) speedControlsStatus->text = ESCAPERS_SPEED_IS_HALVED;
    ++slowDownCount;
}

void GameManagerScript::TurnOffSpeedControls() {
    // Real time: a pause does not stretch the aid, and one running at the end of the match
    // still ends on time.
    if (!speedControls || RealTime() - speedControlsOnStartTime <= SPEED_CONTROLS_ON_TIME) return;
    speedControls = false;
    if (ChaserScript* script = GetChaserScript()) script->ResetSpeed();
    for (EscaperScript* script : GetEscaperScripts()) script->ResetSpeed();
    EnableDisableSpeedControls(true);
    if (speedControlsStatus != nullptr) speedControlsStatus->text = Constants::EMPTY_STRING;
}

void GameManagerScript::EnableDisableSpeedControls(bool enable) {
    if (speedUpButton != nullptr) speedUpButton->interactable = enable;
    if (slowDownButton != nullptr) slowDownButton->interactable = enable;
}

void GameManagerScript::UpdateSpriteForSpeedUpButton() {
    if (speedUpButton != nullptr) speedUpButton->image = "SpeedUp";
}

void GameManagerScript::UpdateSpriteForSlowDownButton() {
    if (slowDownButton != nullptr) slowDownButton->image = "SlowDown";
}

void GameManagerScript::OnViewAngleChange() {
    AddOneToCount(Settings(), Constants::TOTAL_VIEW_ANGLES_USED);
    if (viewAngle != nullptr) Settings().SetFloat(Constants::CAMERA_VIEW_ANGLE, viewAngle->Value());
    Settings().Save();
    HideEducationTexts();
    SetCameraViewAngle();
}

void GameManagerScript::SetCameraViewAngle() {
    if (mainCamera == nullptr || viewAngle == nullptr) return;
    const float v = viewAngle->Value();
    SceneObject& camera = mainCamera->Owner();
    const float pitch = v * 10.0f + static_cast<float>(Constants::MIN_CAMERA_X_ANGLE);
    camera.SetWorldRotation(Rotation::FromEulerDegrees({pitch, 0.0f, 0.0f}));
    camera.SetPosition(Constants::CAMERA_INIT_POS + Vec3{0.0f, v * 20.0f, 0.0f});
}

void GameManagerScript::OnFPSCameraButtonClick() {
    const bool wasOn = IsActive(firstPersonCamera);
    SetActive(firstPersonCamera, !wasOn);
    SceneObject* buttonObject = fpsCameraButton != nullptr ? &fpsCameraButton->Owner() : nullptr;
    const float rowY = wasOn ? FPS_ROW_Y_WHEN_OFF : FPS_ROW_Y_WHEN_ON;
    SetAnchoredPosition(buttonObject, FPS_BUTTON_X, rowY);
    if (fpsCameraButton != nullptr) fpsCameraButton->image = wasOn ? "GreyLeftArrow" : "GreyDownArrow";
    SetAnchoredPosition(fpsCameraText, FPS_TEXT_X, rowY);
    Settings().SetInt(Constants::FIRST_PERSON_VIEW, wasOn ? 0 : 1);
    Settings().Save();
}

void GameManagerScript::HandleControlsEducation() {
    if (IsNavigationControlsEducationMode()) return;
    if (StoredProgress::SelectedLevel(Settings()) > LAST_HINT_LEVEL) return;
    if (gameStatus != GAME_IN_PLAY) return;
    if (educationalTextShown) {
        if (RealTime() - educationalTextShownStartTime > EDUCATIONAL_TEXT_SHOW_TIME) HideEducationTexts();
        return;
    }
    const int32_t speedUps = Settings().GetInt(Constants::TOTAL_SPEED_UPS_USED, 0);
    const int32_t slowDowns = Settings().GetInt(Constants::TOTAL_SLOW_DOWNS_USED, 0);
    const int32_t viewAngles = Settings().GetInt(Constants::TOTAL_VIEW_ANGLES_USED, 0);
    // The subjects take turns across matches.
    const int32_t next = (StoredProgress::LastShownHint(Settings()) + 1) % StoredProgress::HINT_COUNT;
    StoredProgress::SetLastShownHint(Settings(), next);
    Settings().Save();
    if (speedUps <= MAX_SPEED_AID_USES_FOR_HINT && next == SPEED_UP_HINT) {
        SetActive(speedUpEducation, true);
    } else if (slowDowns <= MAX_SPEED_AID_USES_FOR_HINT && next == SLOW_DOWN_HINT) {
        SetActive(slowDownEducation, true);
    } else if (viewAngles <= MAX_VIEW_ANGLE_USES_FOR_HINT && next == VIEW_ANGLE_HINT) {
        SetActive(viewAngleEducation, true);
    }
    educationalTextShown = true;
    educationalTextShownStartTime = RealTime();
}

void GameManagerScript::HideEducationTexts() {
    for (SceneObject* hint : {speedUpEducation, slowDownEducation, viewAngleEducation}) {
        if (IsActive(hint)) hint->SetActive(false);
    }
}

void GameManagerScript::OnCollapsedButtonClick() {
    if (IsActive(collapsablePanel)) {
        collapsablePanel->SetActive(false);
        SetButtonImage(collapsedButton, "CollapsedButton");
        if (gameStatus == GAME_PAUSED) UnpauseGame();
        return;
    }
    // Any other pause (a caught message, the back dialog, the countdown) keeps the panel shut.
    if (gameStatus == GAME_PAUSED) return;
    if (pathHighlightingCheckBox != nullptr) {
        if (auto* toggle = pathHighlightingCheckBox->GetComponent<Toggle>()) {
            toggle->SetIsOn(Settings().GetInt(Constants::PATH_HIGHLIGHTING, 1) == 1);
        }
    }
    SetActive(collapsablePanel, true);
    SetButtonImage(collapsedButton, "CollapsableButton");
    if (gameStatus == GAME_IN_PLAY) PauseGame();
}

void GameManagerScript::OnPathHighlightingCheckBoxChange() {
    if (pathHighlightingCheckBox == nullptr) return;
    const auto* toggle = pathHighlightingCheckBox->GetComponent<Toggle>();
    if (toggle == nullptr) return;
    Settings().SetInt(Constants::PATH_HIGHLIGHTING, toggle->IsOn() ? 1 : 0);
    Settings().Save();
}

void GameManagerScript::OnSkipNavControlsEducationButtonClick() {
    StoredProgress::SetTutorial(Settings(), TutorialState::Skipped);
    Settings().Save();
    LoadChaseScene(SelectedLevelToLoad());
}

}  // namespace cornered
