/*
 * Keeps the two camera aids in step with the settings store, working on the scene's own widgets
 * and holding no state of its own. Storing a slider change and posing the camera are separate
 * calls, so whoever handles a change makes both. The first-person switch does everything in one
 * call, taking the camera object's active flag as the current state.
 */
#include "match/camera_aids.h"

#include "board/constants.h"
#include "match/activation.h"
#include "match/in_match_aids.h"
#include "match/match_widgets.h"
#include "platform/camera.h"
#include "platform/rotation.h"
#include "platform/scene_object.h"
#include "platform/settings_store.h"
#include "platform/widgets/widgets.h"

namespace cornered {
namespace {

using match_detail::IsActive;
using match_detail::SetActive;
using match_detail::SetAnchoredPosition;

constexpr float FPS_BUTTON_X = -500.0f;
constexpr float FPS_TEXT_X = -380.0f;
constexpr float FPS_ROW_Y_WHEN_ON = -210.0f;
constexpr float FPS_ROW_Y_WHEN_OFF = -350.0f;

}  // namespace

void StoreViewAngleChange(SettingsStore& settings, const MatchWidgets& widgets) {
    CountAidUse(settings, Constants::TOTAL_VIEW_ANGLES_USED);
    if (widgets.viewAngle != nullptr) settings.SetFloat(Constants::CAMERA_VIEW_ANGLE, widgets.viewAngle->Value());
    settings.Save();
}

void SetCameraViewAngle(const MatchWidgets& widgets) {
    if (widgets.mainCamera == nullptr || widgets.viewAngle == nullptr) return;
    const float v = widgets.viewAngle->Value();
    SceneObject& camera = widgets.mainCamera->Owner();
    // Pitch and height both follow from the slider and fixed constants, so repeated calls do not
    // add up. A value of 0.5 gives 5 degrees above MIN_CAMERA_X_ANGLE and a height 10 units above
    // CAMERA_INIT_POS.
    const float pitch = v * 10.0f + static_cast<float>(Constants::MIN_CAMERA_X_ANGLE);
    camera.SetWorldRotation(Rotation::FromEulerDegrees({pitch, 0.0f, 0.0f}));
    camera.SetPosition(Constants::CAMERA_INIT_POS + Vec3{0.0f, v * 20.0f, 0.0f});
}

void ToggleFirstPersonCamera(SettingsStore& settings, const MatchWidgets& widgets) {
    // Read before the switch, since the row, the image and the stored value below all follow from
    // the old state. An absent camera reads as off.
    const bool wasOn = IsActive(widgets.firstPersonCamera);
    SetActive(widgets.firstPersonCamera, !wasOn);
    Button* button = widgets.fpsCameraButton;
    const float rowY = wasOn ? FPS_ROW_Y_WHEN_OFF : FPS_ROW_Y_WHEN_ON;
    SetAnchoredPosition(button != nullptr ? &button->Owner() : nullptr, FPS_BUTTON_X, rowY);
    if (button != nullptr) button->image = wasOn ? "GreyLeftArrow" : "GreyDownArrow";
    SetAnchoredPosition(widgets.fpsCameraText, FPS_TEXT_X, rowY);
    settings.SetInt(Constants::FIRST_PERSON_VIEW, wasOn ? 0 : 1);
    settings.Save();
}

}  // namespace cornered
