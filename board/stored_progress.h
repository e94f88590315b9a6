// The player's progress as the settings store keeps it: the selected level, the highest
// unlocked level, the controls tutorial and the last hint shown. Every reader and writer of
// these four keys in the game and its tools goes through here, so each value has its
// default and its range in one place. The store stays the one place where progress outlives
// a scene: these functions hold nothing of their own, and every call reads the store afresh.
//
// The settings file is outside input (a player can edit it by hand). A value that is
// missing, stored with another type or outside its range reads as the game means it, without
// a log line (some of these are read every frame): no level or no level of the game as
// level 1, progress past the last level as every level unlocked, an unknown tutorial state
// as not done, an unknown hint as none shown yet. The main menu's first-run defaults write
// the two levels back as they read, with a log line for each value it replaces.
//
// Writes stay in memory until the caller saves, as every write of the store does; only
// SelectLevel, a whole player action, saves.
#pragma once

#include <cstdint>

#include "board/constants.h"

namespace cornered {

class SettingsStore;

// NAVIGATION_CONTROLS_EDUCATION, with its stored values.
enum class TutorialState : int32_t { NotDone = 0, Done = 1, Skipped = 2 };

class StoredProgress {
public:
    StoredProgress() = delete;

    static constexpr int32_t FIRST_LEVEL = 1;
    // LAST_SHOWN_EDUCATIONAl_TEXT_INDEX: -1 before the first hint, then 0..HINT_COUNT-1.
    static constexpr int32_t HINT_COUNT = 3;
    static constexpr int32_t NO_HINT_SHOWN = -1;

    // A level of the game, 1..MAX_LEVEL.
    static constexpr bool IsLevel(int64_t level) { return level >= FIRST_LEVEL && level <= Constants::MAX_LEVEL; }

    // SELECTED_LEVEL: the level to play, 1..MAX_LEVEL.
    static int32_t SelectedLevel(const SettingsStore& settings);
    // MAX_UNLOCKED_LEVEL: the highest level the player may start, 1..MAX_LEVEL (level 1 is
    // always open); a stored value beyond the levels is clamped into them.
    static int32_t MaxUnlockedLevel(const SettingsStore& settings);
    static TutorialState Tutorial(const SettingsStore& settings);
    // -1..HINT_COUNT-1.
    static int32_t LastShownHint(const SettingsStore& settings);

    // The match on the first level is the controls tutorial until it is done or skipped.
    static bool IsTutorialMatch(const SettingsStore& settings);

    // The level arguments must be levels of the game (1..MAX_LEVEL), the hint -1..HINT_COUNT-1.
    static void SetSelectedLevel(SettingsStore& settings, int32_t level);
    static void SetMaxUnlockedLevel(SettingsStore& settings, int32_t level);
    static void SetTutorial(SettingsStore& settings, TutorialState state);
    static void SetLastShownHint(SettingsStore& settings, int32_t hint);

    // Selects a level and unlocks it, when it was locked, and saves: what a player who picks
    // the level in the level selection has done (a level asked for on the command line or
    // in the page's address).
    static void SelectLevel(SettingsStore& settings, int32_t level);
    // After a won match outside the tutorial: the next level is selected, and unlocked when
    // the won level was the highest unlocked one; after the last level nothing changes.
    // True when it wrote.
    static bool AdvanceAfterWin(SettingsStore& settings);
    // The main menu's first-run defaults: both levels stored as they read (level 1 on a
    // first run, a hand-edited value replaced, with a log line). True when it wrote.
    static bool WriteLevelDefaults(SettingsStore& settings);
};

}  // namespace cornered
