/*
 * Turns raw settings into values that callers can use without tests of their own. The integer
 * choices share ReadIntInRange and differ only in key, bounds and default; volume, timestamp and
 * consent have rules of their own. The store is only read, so a rejected number stays in it and is
 * logged again at the next read.
 */
#include "menus/stored_choices.h"

#include <cmath>
#include <optional>
#include <string>

#include "board/constants.h"
#include "board/utils.h"
#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/settings_store.h"

namespace cornered {
namespace {

int32_t ReadIntInRange(const SettingsStore& settings, std::string_view key, int32_t min, int32_t max,
                       int32_t defaultValue) {
    const int32_t value = settings.GetInt(key, defaultValue);
    // The default passes first, even if it lies outside the range, so a missing key is not logged.
    // With 0..4 and a default of -1, both -1 and 4 come back as they are, while 5 is logged and
    // gives -1.
    if (value == defaultValue || (value >= min && value <= max)) return value;
    Log("Settings: stored " + std::string(key) + " " + std::to_string(value) + " is outside " + std::to_string(min) +
        ".." + std::to_string(max) + "; using " + std::to_string(defaultValue));
    return defaultValue;
}

}  // namespace

int32_t ReadStoredCharacterIndex(const SettingsStore& settings, std::string_view key) {
    return ReadIntInRange(settings, key, 0, Constants::ANY_CHARACTER_INDEX, Constants::DEFAULT_CHARACTER_INDEX);
}

int32_t ReadStoredNavigationControls(const SettingsStore& settings) {
    return ReadIntInRange(settings, Constants::NAVIGATION_CONTROLS, Constants::SPLIT, Constants::LEFT,
                          Constants::SPLIT);
}

float ReadStoredMusicVolume(const SettingsStore& settings) {
    const float volume = settings.GetFloat(Constants::MUSIC_VOLUME, Constants::DEFAULT_MUSIC_VOLUME);
    // Both ends count as valid; NaN and the infinities give the default.
    if (std::isfinite(volume) && volume >= 0.0f && volume <= 1.0f) return volume;
    Log(std::string("Settings: stored ") + Constants::MUSIC_VOLUME + " " + Utils::FloatToText(volume) +
        " is outside 0..1; using " + Utils::FloatToText(Constants::DEFAULT_MUSIC_VOLUME));
    return Constants::DEFAULT_MUSIC_VOLUME;
}

int64_t ReadStoredRateUsTimestamp(const SettingsStore& settings) {
    // A dialog not yet shown is the normal first state, so it returns before the parse and its log
    // line.
    if (!settings.HasKey(Constants::RATE_US_DIALOG_SHOWN_TIMESTAMP)) return 0;
    const std::string text = settings.GetString(Constants::RATE_US_DIALOG_SHOWN_TIMESTAMP, "0");
    const std::optional<int64_t> seconds = ParseWholeNumber<int64_t>(text);
    if (!seconds) {
        Log(std::string("Settings: stored ") + Constants::RATE_US_DIALOG_SHOWN_TIMESTAMP + " \"" + text +
            "\" is not a whole number of seconds; the rate-us dialog counts as never shown");
        return 0;
    }
    return *seconds;
}

bool ReadStoredUserConsent(const SettingsStore& settings) {
    return settings.GetString(Constants::USER_CONSENT, Constants::EMPTY_STRING) == Constants::YES;
}

}  // namespace cornered
