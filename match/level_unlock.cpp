#include "match/level_unlock.h"

#include <cstdint>

#include "board/constants.h"
#include "platform/settings_store.h"

namespace cornered {

void AdvanceLevelsAfterWin(SettingsStore& settings) {
    const int32_t maxUnlocked = settings.GetInt(Constants::MAX_UNLOCKED_LEVEL, 0);
    // None stored (0) comes before level 1, so the win selects and unlocks level 1. A stored
    // level that is no level plays as level 1 and must not unlock one that does not exist.
    int32_t level = settings.GetInt(Constants::SELECTED_LEVEL, 0);
    if (level < 0 || level > Constants::MAX_LEVEL) level = 1;
    bool written = false;
    if (maxUnlocked < Constants::MAX_LEVEL && maxUnlocked < level + 1) {
        settings.SetInt(Constants::MAX_UNLOCKED_LEVEL, level + 1);
        written = true;
    }
    if (level < Constants::MAX_LEVEL) {
        settings.SetInt(Constants::SELECTED_LEVEL, level + 1);
        written = true;
    }
    if (written) settings.Save();
}

}  // namespace cornered
