/*
 * Carries the options between the widgets and the settings store. Start fills the wired widgets
 * through the range-checked reads; after that each change handler writes its widget's current
 * value under its own key, where the next read, such as the main menu's music setup, finds it.
 */
#include "menus/options_manager_script.h"

#include "board/constants.h"
#include "menus/stored_choices.h"
#include "platform/engine.h"
#include "platform/widgets/widgets.h"

namespace cornered {
namespace {

// Saves at once, so a choice does not depend on how the player leaves the screen.
void StoreInt(SettingsStore& settings, const char* key, int32_t value) {
    settings.SetInt(key, value);
    settings.Save();
}

}  // namespace

void OptionsManagerScript::Start() {
    const SettingsStore& settings = GetEngine().Settings();
    if (navigationControlsDropDown != nullptr) {
        // A stored value out of range shows as the default here, but stays in the store until the
        // player changes the widget.
        navigationControlsDropDown->SetValueWithoutNotify(ReadStoredNavigationControls(settings));
    }
    if (musicVolumeSlider != nullptr) musicVolumeSlider->SetValueWithoutNotify(ReadStoredMusicVolume(settings));
    if (chaserCharacterDropDown != nullptr) {
        chaserCharacterDropDown->SetValueWithoutNotify(
            ReadStoredCharacterIndex(settings, Constants::CHASER_CHARACTER_INDEX));
    }
    if (escaperCharacterDropDown != nullptr) {
        escaperCharacterDropDown->SetValueWithoutNotify(
            ReadStoredCharacterIndex(settings, Constants::ESCAPER_CHARACTER_INDEX));
    }
}

void OptionsManagerScript::Update() {
    if (GetEngine().GetInput().GetKey(Key::Escape)) OnBackButtonClick();
}

void OptionsManagerScript::OnNavigationControlsChange() {
    if (navigationControlsDropDown == nullptr) return;
    StoreInt(GetEngine().Settings(), Constants::NAVIGATION_CONTROLS, navigationControlsDropDown->Value());
}

void OptionsManagerScript::OnMusicVolumeSliderChange() {
    if (musicVolumeSlider == nullptr) return;
    SettingsStore& settings = GetEngine().Settings();
    // Stored without a range test; ReadStoredMusicVolume applies the limits at each read.
    settings.SetFloat(Constants::MUSIC_VOLUME, musicVolumeSlider->Value());
    settings.Save();
}

void OptionsManagerScript::OnChaserCharacterChange() {
    if (chaserCharacterDropDown == nullptr) return;
    StoreInt(GetEngine().Settings(), Constants::CHASER_CHARACTER_INDEX, chaserCharacterDropDown->Value());
}

void OptionsManagerScript::OnEscaperCharacterChange() {
    if (escaperCharacterDropDown == nullptr) return;
    StoreInt(GetEngine().Settings(), Constants::ESCAPER_CHARACTER_INDEX, escaperCharacterDropDown->Value());
}

void OptionsManagerScript::OnBackButtonClick() { GetEngine().LoadScene(Constants::MAIN_MENU_SCENE); }

}  // namespace cornered
