// The options screen: the direction-control layout, the music volume and the chaser's and
// escapers' character models. Each widget shows its stored setting when the screen opens
// (without notifying, so opening writes nothing) and stores and saves the new value the
// moment the player changes it. The back key returns to the main menu.
#pragma once

#include "platform/component.h"

namespace cornered {

class Dropdown;
class Slider;

class OptionsManagerScript : public ClonableComponent<OptionsManagerScript, Behaviour> {
public:
    // Scene wiring. Option i of each list stands for the stored value i.
    Dropdown* navigationControlsDropDown = nullptr;  // SPLIT, RIGHT, LEFT
    Slider* musicVolumeSlider = nullptr;             // 0..1
    Dropdown* chaserCharacterDropDown = nullptr;     // models 0..3, then any
    Dropdown* escaperCharacterDropDown = nullptr;    // models 0..3, then any

    void Start() override;
    void Update() override;

    // Bound to the widgets' value-changed notifications.
    void OnNavigationControlsChange();
    void OnMusicVolumeSliderChange();
    void OnChaserCharacterChange();
    void OnEscaperCharacterChange();
    // The on-screen back button: as the back key, the main menu.
    void OnBackButtonClick();
};

}  // namespace cornered
