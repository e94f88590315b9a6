/*
 * Turns the stored settings and the facts of one match into the named texts of an analytics event.
 * It only reads the store and sends nothing itself; the caller passes the result on. Choices
 * stored as numbers go through the encoders in Utils, and three of them also through EncodeStored,
 * which puts a known text in place of a number the encoder has none for. Since the store is read
 * at the time of the call, changes made to it after the match ended show in the report.
 */
#include "match/match_report.h"

#include <string>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "board/game_status.h"
#include "board/stored_progress.h"
#include "board/utils.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace cornered {
namespace {

// A stored value outside an encoder's table is reported as its default's text, the value
// the game falls back to, so the report keeps to the texts its readers know.
std::string EncodeStored(const std::string& encoded, const char* key, int32_t stored, const std::string& fallback) {
    // An empty text is how an encoder's result says that the stored number is not in its table.
    if (!encoded.empty()) return encoded;
    // The report itself will show only the fallback, so the log is where the odd number can still
    // be found.
    Log(std::string("Match report: stored ") + key + " " + std::to_string(stored) + " has no text; reporting " +
        fallback);
    return fallback;
}

}  // namespace

AnalyticsParameters BuildMatchReport(const SettingsStore& settings, const MatchFacts& facts) {
    // These three are kept in variables because each is used twice: once for the encoder and once,
    // as the raw number, for the log line of EncodeStored.
    const int32_t navigationControls = settings.GetInt(Constants::NAVIGATION_CONTROLS, Constants::SPLIT);
    const int32_t chaserCharacter =
        settings.GetInt(Constants::CHASER_CHARACTER_INDEX, Constants::DEFAULT_CHARACTER_INDEX);
    const int32_t escaperCharacter =
        settings.GetInt(Constants::ESCAPER_CHARACTER_INDEX, Constants::DEFAULT_CHARACTER_INDEX);
    const auto navControlsEducation = static_cast<int32_t>(StoredProgress::Tutorial(settings));

    // Each key is present in every report, with an empty text where there is nothing to tell. The
    // escape position needs both a lost match and a recorded position, so one recorded in a match
    // that ended otherwise is left out. The first-person setting counts as true only when it is
    // exactly 1, which is also its default: a missing key gives true, a stored 0 or 2 gives false.
    return {
        {AnalyticsConstants::APP_UUID, settings.GetString(AnalyticsConstants::APP_UUID, "")},
        {AnalyticsConstants::SELECTED_LEVEL, std::to_string(StoredProgress::SelectedLevel(settings))},
        {AnalyticsConstants::MAX_UNLOCKED_LEVEL, std::to_string(StoredProgress::MaxUnlockedLevel(settings))},
        {AnalyticsConstants::GAME_STATUS, Utils::GetGameStatusAsString(facts.gameStatus)},
        {AnalyticsConstants::CHASE_TIME, Utils::FloatToText(facts.chaseTime)},
        {AnalyticsConstants::ANY_CAUGHT, Utils::BoolToText(Utils::AnyCaught(facts.gameStatus, facts.escapers))},
        {AnalyticsConstants::SPEED_UP_COUNT, std::to_string(facts.speedUpCount)},
        {AnalyticsConstants::SLOW_DOWN_COUNT, std::to_string(facts.slowDownCount)},
        {AnalyticsConstants::NAVIGATION_CONTROLS,
         EncodeStored(Utils::GetNavigationControlsAsString(navigationControls), Constants::NAVIGATION_CONTROLS,
                      navigationControls, Utils::GetNavigationControlsAsString(Constants::SPLIT))},
        {AnalyticsConstants::MUSIC_VOLUME,
         Utils::FloatToText(settings.GetFloat(Constants::MUSIC_VOLUME, Constants::DEFAULT_MUSIC_VOLUME))},
        {AnalyticsConstants::CHASER_CHARACTER,
         EncodeStored(Utils::GetCharacterAsString(true, chaserCharacter), Constants::CHASER_CHARACTER_INDEX,
                      chaserCharacter, Utils::GetCharacterAsString(true, Constants::DEFAULT_CHARACTER_INDEX))},
        {AnalyticsConstants::ESCAPER_CHARACTER,
         EncodeStored(Utils::GetCharacterAsString(false, escaperCharacter), Constants::ESCAPER_CHARACTER_INDEX,
                      escaperCharacter, Utils::GetCharacterAsString(false, Constants::DEFAULT_CHARACTER_INDEX))},
        {AnalyticsConstants::CAMERA_VIEW_ANGLE,
         Utils::FloatToText(settings.GetFloat(Constants::CAMERA_VIEW_ANGLE, Constants::DEFAULT_CAMERA_VIEW_ANGLE))},
        // The last four are named by their settings keys.
        {Constants::RATE_US_CLICKED_COUNT, std::to_string(settings.GetInt(Constants::RATE_US_CLICKED_COUNT, 0))},
        {Constants::FIRST_PERSON_VIEW, Utils::BoolToText(settings.GetInt(Constants::FIRST_PERSON_VIEW, 1) == 1)},
        {Constants::NAVIGATION_CONTROLS_EDUCATION, Utils::GetNavControlsEducationAsString(navControlsEducation)},
        {Constants::PATH_HIGHLIGHTING, std::to_string(settings.GetInt(Constants::PATH_HIGHLIGHTING, 1))},
        {AnalyticsConstants::PLAYED_LEVEL, std::to_string(facts.playedLevel)},
        {AnalyticsConstants::ESCAPE_POSITION,
         facts.gameStatus == GAME_LOST && facts.escapePosition ? Utils::GetString(*facts.escapePosition) : ""},
    };
}

}  // namespace cornered
