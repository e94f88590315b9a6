// The camera aids, which work in every status: the view-angle slider, which tilts and
// raises the main camera, and the button that turns the first-person inset on and off.
#pragma once

namespace cornered {

class SettingsStore;
struct MatchWidgets;

// A change of the slider: counted as a use, and its value stored.
void StoreViewAngleChange(SettingsStore& settings, const MatchWidgets& widgets);
// Poses the main camera for the slider's value.
void SetCameraViewAngle(const MatchWidgets& widgets);
// Turns the first-person camera over, moves its button and text with it and stores the choice.
void ToggleFirstPersonCamera(SettingsStore& settings, const MatchWidgets& widgets);

}  // namespace cornered
