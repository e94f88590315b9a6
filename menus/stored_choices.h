// Reads of the stored choices the menus act on (the player's progress is read through
// board/stored_progress.h), checked at the edge: the settings file is outside input (a
// player can edit it by hand), and a bad value must never show a model that is not there.
// A value outside its range reads as the default given at the read, with one log line.
#pragma once

#include <cstdint>
#include <string_view>

namespace cornered {

class SettingsStore;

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
