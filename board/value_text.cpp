// Text forms of values for labels and the match report.
#include <cstdio>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "board/game_status.h"
#include "board/utils.h"
#include "platform/scene_object.h"

namespace cornered {
namespace {

// Significant digits of a float's text form.
constexpr int FLOAT_TEXT_DIGITS = 7;

}  // namespace

// The unqualified case labels are the status numbers, while the AnalyticsConstants members of the
// same names are the texts returned. A number outside the five cases gives
// Constants::EMPTY_STRING.
std::string Utils::GetGameStatusAsString(int32_t gameStatus) {
    switch (gameStatus) {
        case GAME_NOT_STARTED:
            return AnalyticsConstants::GAME_NOT_STARTED;
        case GAME_IN_PLAY:
            return AnalyticsConstants::GAME_IN_PLAY;
        case GAME_PAUSED:
            return AnalyticsConstants::GAME_PAUSED;
        case GAME_WON:
            return AnalyticsConstants::GAME_WON;
        case GAME_LOST:
            return AnalyticsConstants::GAME_LOST;
        default:
            return Constants::EMPTY_STRING;
    }
}

std::string Utils::GetNavigationControlsAsString(int32_t navigationControls) {
    switch (navigationControls) {
        case Constants::SPLIT:
            return AnalyticsConstants::SPLIT;
        case Constants::RIGHT:
            return AnalyticsConstants::RIGHT;
        case Constants::LEFT:
            return AnalyticsConstants::LEFT;
        default:
            return Constants::EMPTY_STRING;
    }
}

// Joins colour, underscore and character, so a chaser with index 2 reads as RED, UNDERSCORE,
// LIGHT_SKINNED_WOMAN in one string. The index is resolved first: an unknown one returns from the
// switch before a colour is added, so no half-built text comes out.
std::string Utils::GetCharacterAsString(bool isChaser, int32_t characterIndex) {
    const char* character = nullptr;
    switch (characterIndex) {
        case 0:
            character = AnalyticsConstants::LIGHT_SKINNED_MAN;
            break;
        case 1:
            character = AnalyticsConstants::DARK_SKINNED_MAN;
            break;
        case 2:
            character = AnalyticsConstants::LIGHT_SKINNED_WOMAN;
            break;
        case 3:
            character = AnalyticsConstants::DARK_SKINNED_WOMAN;
            break;
        case Constants::ANY_CHARACTER_INDEX:
            character = AnalyticsConstants::ANY;
            break;
        default:
            return Constants::EMPTY_STRING;
    }
    std::string text = isChaser ? AnalyticsConstants::RED : AnalyticsConstants::BLUE;
    text += Constants::UNDERSCORE;
    text += character;
    return text;
}

std::string Utils::GetNavControlsEducationAsString(int32_t navControlsEducation) {
    switch (navControlsEducation) {
        case 0:
            return "NOT_DONE";
        case 1:
            return "DONE";
        case 2:
            return "SKIPPED";
        default:
            return Constants::EMPTY_STRING;
    }
}

std::string Utils::BoolToText(bool value) { return value ? "True" : "False"; }

std::string Utils::FloatToText(float value) {
    // %g already drops trailing zeros and switches to an exponent for very small or large
    // values; the game never changes the C locale, so the separator is '.'.
    char buffer[32];
    // Seven digits hide the noise of widening to double: 0.1f comes out as 0.1, and 12345678 as
    // 1.234568e+07. The longest finite form, such as -1.234567e-38, has 13 characters and fits the
    // buffer, so the returned length, which leaves out the terminating null, is the length of the
    // text.
    const int length = std::snprintf(buffer, sizeof(buffer), "%.*g", FLOAT_TEXT_DIGITS, static_cast<double>(value));
    return std::string(buffer, static_cast<size_t>(length));
}

// A won game answers true whatever the list holds. Otherwise an escaper counts as caught when its
// scene object is no longer active, and null entries are skipped.
bool Utils::AnyCaught(int32_t gameStatus, const std::vector<SceneObject*>& escapers) {
    if (gameStatus == GAME_WON) return true;
    // With fewer than two escapers the active state is not looked at: a single inactive escaper in
    // a game that is not won still gives false.
    if (escapers.size() < 2) return false;
    for (const SceneObject* escaper : escapers) {
        if (escaper != nullptr && !escaper->ActiveInHierarchy()) return true;
    }
    return false;
}

}  // namespace cornered
