// Reads of the stored settings the menus act on, checked at the edge: the settings file is
// outside input (a player can edit it by hand), and a bad value must never load a scene
// that does not exist or show a model that is not there. A value outside its range reads
// as the default given at the read (the unlocked level as the nearest level), with one log
// line.
#pragma once

#include <cstdint>
#include <string_view>

namespace cornered {

class SettingsStore;

// A level key (MAX_UNLOCKED_LEVEL, SELECTED_LEVEL): 1..MAX_LEVEL, else `defaultValue`.
int32_t ReadStoredLevel(const SettingsStore& settings, std::string_view key, int32_t defaultValue);

// MAX_UNLOCKED_LEVEL: `defaultValue` when missing; a stored value outside 1..MAX_LEVEL is
// clamped into it, so progress edited past the last level keeps every level unlocked.
int32_t ReadStoredMaxUnlockedLevel(const SettingsStore& settings, int32_t defaultValue);

// A character key: 0..ANY_CHARACTER_INDEX, else DEFAULT_CHARACTER_INDEX.
int32_t ReadStoredCharacterIndex(const SettingsStore& settings, std::string_view key);

// NAVIGATION_CONTROLS: SPLIT, RIGHT or LEFT, else SPLIT.
int32_t ReadStoredNavigationControls(const SettingsStore& settings);

// MUSIC_VOLUME: a number in 0..1, else DEFAULT_MUSIC_VOLUME.
float ReadStoredMusicVolume(const SettingsStore& settings);

// USER_CONSENT: the player has accepted the consent dialog ("Yes" exactly).
bool ReadStoredUserConsent(const SettingsStore& settings);

// RATE_US_DIALOG_SHOWN_TIMESTAMP: a signed 64-bit decimal integer (an optional '-' and
// digits, nothing else). Anything else, the key missing included, reads as 0: never shown.
int64_t ReadStoredRateUsTimestamp(const SettingsStore& settings);

}  // namespace cornered
