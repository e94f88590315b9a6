/*
 * Opens and shuts the panel, ties both to the match's pause state, and carries the
 * path-highlighting choice between the settings store and the check box. Whether the panel is open
 * is held nowhere but in the panel object's active flag, which ToggleOptionsPanel reads first to
 * pick closing or opening. The choice is read from the store on opening and written back by
 * StorePathHighlighting alone.
 */
#include "match/options_panel.h"

#include "board/constants.h"
#include "board/match_controller.h"
#include "match/activation.h"
#include "match/match_widgets.h"
#include "platform/scene_object.h"
#include "platform/settings_store.h"
#include "platform/widgets/widgets.h"

namespace cornered {
namespace {

using match_detail::IsActive;
using match_detail::SetActive;

void SetButtonImage(SceneObject* object, const char* image) {
    if (object == nullptr) return;
    if (auto* button = object->GetComponent<Button>()) button->image = image;
}

Toggle* CheckBoxToggle(const MatchWidgets& widgets) {
    SceneObject* checkBox = widgets.pathHighlightingCheckBox;
    return checkBox != nullptr ? checkBox->GetComponent<Toggle>() : nullptr;
}

}  // namespace

void ShutOptionsPanel(const MatchWidgets& widgets) {
    SetActive(widgets.collapsablePanel, false);
    SetButtonImage(widgets.collapsedButton, "CollapsedButton");
}

void ToggleOptionsPanel(MatchController& match, const SettingsStore& settings, const MatchWidgets& widgets) {
    // The open panel comes before the pause test below: the match is normally paused while it is
    // open, so the other order would refuse to close it.
    if (IsActive(widgets.collapsablePanel)) {
        ShutOptionsPanel(widgets);
        if (match.GameStatus() == GAME_PAUSED) match.UnpauseGame();
        return;
    }
    if (match.GameStatus() == GAME_PAUSED) return;
    if (Toggle* toggle = CheckBoxToggle(widgets)) {
        // With nothing stored the default of 1 ticks the box.
        toggle->SetIsOn(settings.GetInt(Constants::PATH_HIGHLIGHTING, 1) == 1);
    }
    SetActive(widgets.collapsablePanel, true);
    SetButtonImage(widgets.collapsedButton, "CollapsableButton");
    if (match.GameStatus() == GAME_IN_PLAY) match.PauseGame();
}

void StorePathHighlighting(SettingsStore& settings, const MatchWidgets& widgets) {
    const Toggle* toggle = CheckBoxToggle(widgets);
    if (toggle == nullptr) return;
    settings.SetInt(Constants::PATH_HIGHLIGHTING, toggle->IsOn() ? 1 : 0);
    settings.Save();
}

}  // namespace cornered
