/*
 * Reads and corrects the stored progress values, and builds the level changes on top of those
 * reads. The getters turn a missing or out-of-range value into a usable one without writing it
 * back. AdvanceAfterWin and WriteLevelDefaults decide from these corrected values, whereas
 * SelectLevel compares the new level with the raw unlocked one.
 */
#include "board/stored_progress.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string>

#include "board/constants.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace cornered {
namespace {

// The int stored under a key; nothing when the key is missing or holds another type.
std::optional<int32_t> StoredInt(const SettingsStore& settings, const char* key) {
    // One read cannot tell a stored 0 from the fallback 0, so a second read uses fallback 1: a
    // stored 0 gives 0 again, a missing key gives 1.
    const int32_t value = settings.GetInt(key, 0);
    if (value == 0 && settings.GetInt(key, 1) == 1) return std::nullopt;
    return value;
}

// Stores `value` under a level key unless the key already holds exactly it; a value that was
// there is named in a log line.
bool StoreLevelAsRead(SettingsStore& settings, const char* key, int32_t value) {
    const std::optional<int32_t> stored = StoredInt(settings, key);
    // An empty optional equals no number, so a missing or non-integer value is written even when
    // it already reads as level 1.
    if (stored == value) return false;
    if (settings.HasKey(key)) {
        const std::string found = stored ? std::to_string(*stored) + " is no level" : "is no whole number";
        Log(std::string("Settings: stored ") + key + " " + found + "; storing " + std::to_string(value));
    }
    settings.SetInt(key, value);
    return true;
}

}  // namespace

int32_t StoredProgress::SelectedLevel(const SettingsStore& settings) {
    const int32_t level = settings.GetInt(Constants::SELECTED_LEVEL, FIRST_LEVEL);
    // Out of range falls back to level 1, not to the nearest level: a stored 99 selects 1, while
    // MaxUnlockedLevel turns it into MAX_LEVEL.
    return StoredProgress::IsLevel(level) ? level : FIRST_LEVEL;
}

int32_t StoredProgress::MaxUnlockedLevel(const SettingsStore& settings) {
    return std::clamp(settings.GetInt(Constants::MAX_UNLOCKED_LEVEL, FIRST_LEVEL), FIRST_LEVEL, Constants::MAX_LEVEL);
}

TutorialState StoredProgress::Tutorial(const SettingsStore& settings) {
    const int32_t state = settings.GetInt(Constants::NAVIGATION_CONTROLS_EDUCATION, 0);
    // The enum has a fixed underlying type, so casting any stored int is well defined and an
    // unknown number such as 7 reaches the default case.
    switch (static_cast<TutorialState>(state)) {
        case TutorialState::Done:
            return TutorialState::Done;
        case TutorialState::Skipped:
            return TutorialState::Skipped;
        default:
            return TutorialState::NotDone;
    }
}

int32_t StoredProgress::LastShownHint(const SettingsStore& settings) {
    const int32_t hint = settings.GetInt(Constants::LAST_SHOWN_EDUCATIONAl_TEXT_INDEX, NO_HINT_SHOWN);
    return hint >= NO_HINT_SHOWN && hint < HINT_COUNT ? hint : NO_HINT_SHOWN;
}

bool StoredProgress::IsTutorialMatch(const SettingsStore& settings) {
    // Both reads have defaults, so an empty store counts as level 1 with the tutorial not done and
    // gives true.
    return SelectedLevel(settings) == FIRST_LEVEL && Tutorial(settings) == TutorialState::NotDone;
}

void StoredProgress::SetSelectedLevel(SettingsStore& settings, int32_t level) {
    assert(IsLevel(level) && "only a level of the game is selected: check outside input where it enters");
    settings.SetInt(Constants::SELECTED_LEVEL, level);
}

void StoredProgress::SetMaxUnlockedLevel(SettingsStore& settings, int32_t level) {
    assert(IsLevel(level) && "only a level of the game is unlocked: cap the level at MAX_LEVEL");
    settings.SetInt(Constants::MAX_UNLOCKED_LEVEL, level);
}

void StoredProgress::SetTutorial(SettingsStore& settings, TutorialState state) {
    settings.SetInt(Constants::NAVIGATION_CONTROLS_EDUCATION, static_cast<int32_t>(state));
}

void StoredProgress::SetLastShownHint(SettingsStore& settings, int32_t hint) {
    assert(hint >= NO_HINT_SHOWN && hint < HINT_COUNT && "a hint index is -1..HINT_COUNT-1");
    settings.SetInt(Constants::LAST_SHOWN_EDUCATIONAl_TEXT_INDEX, hint);
}

void StoredProgress::SelectLevel(SettingsStore& settings, int32_t level) {
    SetSelectedLevel(settings, level);
    // The stored value itself: one that is missing is written, one past the levels is kept.
    if (settings.GetInt(Constants::MAX_UNLOCKED_LEVEL, 0) < level) SetMaxUnlockedLevel(settings, level);
    settings.Save();
}

bool StoredProgress::AdvanceAfterWin(SettingsStore& settings) {
    const int32_t level = SelectedLevel(settings);
    // After the last level every level is unlocked, also where a hand-edited file had fewer.
    const int32_t next = std::min(level + 1, Constants::MAX_LEVEL);
    bool written = false;
    // The unlocked level is only ever raised here: winning level 3 with 7 unlocked makes next 4,
    // leaves 7 in place and just moves the selection.
    if (MaxUnlockedLevel(settings) < next) {
        SetMaxUnlockedLevel(settings, next);
        written = true;
    }
    if (level < Constants::MAX_LEVEL) {
        SetSelectedLevel(settings, next);
        written = true;
    }
    return written;
}

bool StoredProgress::WriteLevelDefaults(SettingsStore& settings) {
    // Both calls finish before the || below; joined in one expression, a write of the first key
    // would skip the second.
    const bool unlockedWritten = StoreLevelAsRead(settings, Constants::MAX_UNLOCKED_LEVEL, MaxUnlockedLevel(settings));
    const bool selectedWritten = StoreLevelAsRead(settings, Constants::SELECTED_LEVEL, SelectedLevel(settings));
    return unlockedWritten || selectedWritten;
}

}  // namespace cornered
