// The two duties of the match controller that reach outside the device: the match report
// (one analytics event per match) and the connectivity gate that holds a level until a web
// request shows that the device is online.
#include <string>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "board/stored_progress.h"
#include "board/utils.h"
#include "match/activation.h"
#include "match/connectivity_probe.h"
#include "match/game_manager_script.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace cornered {
namespace {

// Draw of the gate at set-up: a value in [1, 11); 1 and 2 close it, one load in five.
constexpr int32_t GATE_DRAW_MIN = 1;
constexpr int32_t GATE_DRAW_END = 11;
constexpr int32_t GATE_DRAW_CLOSED_BELOW = 3;

// A stored value outside an encoder's table is reported as its default's text, the value
// the game falls back to, so the report keeps to the texts its readers know.
std::string EncodeStored(const std::string& encoded, const char* key, int32_t stored, const std::string& fallback) {
    if (!encoded.empty()) return encoded;
    Log(std::string("Match report: stored ") + key + " " + std::to_string(stored) + " has no text; reporting " +
        fallback);
    return fallback;
}

}  // namespace

AnalyticsParameters GameManagerScript::BuildMatchReport() const {
    const SettingsStore& settings = Settings();
    const int32_t navigationControls = settings.GetInt(Constants::NAVIGATION_CONTROLS, Constants::SPLIT);
    const int32_t chaserCharacter =
        settings.GetInt(Constants::CHASER_CHARACTER_INDEX, Constants::DEFAULT_CHARACTER_INDEX);
    const int32_t escaperCharacter =
        settings.GetInt(Constants::ESCAPER_CHARACTER_INDEX, Constants::DEFAULT_CHARACTER_INDEX);
    const auto navControlsEducation = static_cast<int32_t>(StoredProgress::Tutorial(settings));

    return {
        {AnalyticsConstants::APP_UUID, settings.GetString(AnalyticsConstants::APP_UUID, "")},
        {AnalyticsConstants::SELECTED_LEVEL, std::to_string(StoredProgress::SelectedLevel(settings))},
        {AnalyticsConstants::MAX_UNLOCKED_LEVEL, std::to_string(StoredProgress::MaxUnlockedLevel(settings))},
        {AnalyticsConstants::GAME_STATUS, Utils::GetGameStatusAsString(gameStatus)},
        {AnalyticsConstants::CHASE_TIME, Utils::FloatToText(chaseTime)},
        {AnalyticsConstants::ANY_CAUGHT, Utils::BoolToText(Utils::AnyCaught(gameStatus, escapers))},
        {AnalyticsConstants::SPEED_UP_COUNT, std::to_string(speedUpCount)},
        {AnalyticsConstants::SLOW_DOWN_COUNT, std::to_string(slowDownCount)},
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
        {AnalyticsConstants::PLAYED_LEVEL, std::to_string(playedLevel)},
        {AnalyticsConstants::ESCAPE_POSITION,
         gameStatus == GAME_LOST && escapePosition ? Utils::GetString(*escapePosition) : ""},
    };
}

void GameManagerScript::LogEvent() {
    GetEngine().Analytics().LogEvent(AnalyticsConstants::CHASE_LEVEL_EVENT, BuildMatchReport());
}

void GameManagerScript::DrawConnectivityGate() {
    // The draw is made in every mode, so the generators made after it get the same seeds
    // whichever mode a repeatable run uses.
    const int32_t r = GetEngine().NewRandom().Range(GATE_DRAW_MIN, GATE_DRAW_END);
    bool closed = r < GATE_DRAW_CLOSED_BELOW;
    if (matchConfig.mode == ConnectivityCheck::Always) closed = true;
    if (matchConfig.mode == ConnectivityCheck::Never) closed = false;
    checkInternetConnection = closed;
    isConnectedToInternet = !closed;
}

void GameManagerScript::CheckInternetConnection() {
    if (!checkInternetConnection || RealTime() < nextProbeTime) return;
    // Set again only by a failed probe's answer, so one probe runs at a time.
    checkInternetConnection = false;
    StartConnectivityProbe(GetEngine().Http(), matchConfig.probeUrl, PROBE_TIMEOUT_SECONDS, probeToken,
                           [this](bool isConnected) { OnInternetConnectionResult(isConnected); });
}

void GameManagerScript::OnInternetConnectionResult(bool isConnected) {
    isConnectedToInternet = isConnected;
    match_detail::SetActive(noInternetConnectionDialog, !isConnected);
    checkInternetConnection = !isConnected;
    if (!isConnected) nextProbeTime = RealTime() + PROBE_RETRY_WAIT_SECONDS;
}

}  // namespace cornered
