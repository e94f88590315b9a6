// The options panel of a match, opened and closed by its button: open, it holds a match in
// play and shows the path-highlighting check box as stored.
#pragma once

namespace cornered {

class MatchController;
class SettingsStore;
struct MatchWidgets;

// Any pause but the panel's own (a caught message, the back dialog, the countdown) keeps
// the panel shut; after the match it opens and closes without touching the status.
void ToggleOptionsPanel(MatchController& match, const SettingsStore& settings, const MatchWidgets& widgets);
// Shuts the panel and leaves the match's status as it is.
void ShutOptionsPanel(const MatchWidgets& widgets);
// Stores the check box's state.
void StorePathHighlighting(SettingsStore& settings, const MatchWidgets& widgets);

}  // namespace cornered
