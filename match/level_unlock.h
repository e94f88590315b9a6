// What a won match (outside the tutorial) does to the player's progress: the next level is
// selected, and unlocked when it was the highest one unlocked.
#pragma once

namespace cornered {

class SettingsStore;

// Saves the store when it wrote a key; at the last level neither key changes.
void AdvanceLevelsAfterWin(SettingsStore& settings);

}  // namespace cornered
