/*
 * Runs the timed speed aids and picks the hint of a match. SpeedUp and SlowDown both go through
 * StartSpeedAid, which refuses the press or books the use, and only then change the characters'
 * speed; TurnOffSpeedControls undoes either one. The two aids share one running flag and one start
 * time, so they cannot overlap. Reset comes before a match, and the times passed as `now` must
 * come from one clock.
 */
#include "match/in_match_aids.h"

#include <cstdint>

#include "board/constants.h"
#include "board/game_status.h"
#include "board/stored_progress.h"
#include "chaser/chaser_script.h"
#include "escaper/escaper_script.h"
#include "match/activation.h"
#include "match/match_widgets.h"
#include "platform/settings_store.h"
#include "platform/widgets/widgets.h"

namespace cornered {
namespace {

using match_detail::IsActive;
using match_detail::SetActive;

constexpr int32_t SPEED_UP_HINT = 0;
constexpr int32_t SLOW_DOWN_HINT = 1;
constexpr int32_t VIEW_ANGLE_HINT = 2;
// A speed aid used more often than this, or the slider used at all, needs no more hints.
constexpr int32_t MAX_SPEED_AID_USES_FOR_HINT = 2;
constexpr int32_t MAX_VIEW_ANGLE_USES_FOR_HINT = 0;

void ShowSpeedStatus(const MatchWidgets& widgets, const char* text) {
    if (widgets.speedControlsStatus != nullptr) widgets.speedControlsStatus->text = text;
}

}  // namespace

void CountAidUse(SettingsStore& settings, const char* key) {
    // The test comes before the addition because adding one to INT32_MAX is signed overflow, which
    // is undefined.
    const int32_t count = settings.GetInt(key, 0);
    settings.SetInt(key, count < INT32_MAX ? count + 1 : count);
}

// Clears this object's state alone: the stored totals, the widgets and the characters' speed stay
// as they are.
void InMatchAids::Reset() {
    speedControls = false;
    speedControlsOnStartTime = 0.0f;
    speedUpCount = 0;
    slowDownCount = 0;
    educationalTextShown = false;
    educationalTextShownStartTime = 0.0f;
}

bool InMatchAids::StartSpeedAid(int32_t status, float now, SettingsStore& settings, const MatchWidgets& widgets,
                                const char* usesKey, const char* statusText) {
    // A refused press must leave no trace, so this stands before the count: with an aid started at
    // 10.0, a press at 12.0 neither adds a use nor extends the time.
    if (status != GAME_IN_PLAY || speedControls) return false;
    CountAidUse(settings, usesKey);
    settings.Save();
    HideHints(widgets);
    speedControls = true;
    speedControlsOnStartTime = now;
    EnableSpeedButtons(widgets, false);
    ShowSpeedStatus(widgets, statusText);
    return true;
}

void InMatchAids::SpeedUp(int32_t status, float now, SettingsStore& settings, const MatchWidgets& widgets) {
    if (!StartSpeedAid(status, now, settings, widgets, Constants::TOTAL_SPEED_UPS_USED, YOUR_SPEED_IS_DOUBLED)) {
        return;
    }
    if (ChaserScript* script = FindChaserScript(widgets)) script->IncreaseSpeed();
    ++speedUpCount;
}

void InMatchAids::SlowDown(int32_t status, float now, SettingsStore& settings, const MatchWidgets& widgets) {
    if (!StartSpeedAid(status, now, settings, widgets, Constants::TOTAL_SLOW_DOWNS_USED, ESCAPERS_SPEED_IS_HALVED)) {
        return;
    }
    // Every escaper, a caught and hidden one too, so all of them get their speed back.
    for (EscaperScript* script : FindEscaperScripts(widgets)) script->DecreaseSpeed();
    ++slowDownCount;
}

void InMatchAids::TurnOffSpeedControls(float now, const MatchWidgets& widgets) {
    // Real time: a pause does not stretch the aid, and one running at the end of the match
    // still ends on time.
    if (!speedControls || now - speedControlsOnStartTime <= SPEED_CONTROLS_ON_TIME) return;
    // Cleared so that later frames return above and the resets run once per aid. The comparison is
    // strict: an aid started at 10.0 still runs at 15.0 and ends at the first call after it.
    speedControls = false;
    // Nothing records which aid was running, so both sides get their speed reset.
    if (ChaserScript* script = FindChaserScript(widgets)) script->ResetSpeed();
    for (EscaperScript* script : FindEscaperScripts(widgets)) script->ResetSpeed();
    EnableSpeedButtons(widgets, true);
    ShowSpeedStatus(widgets, Constants::EMPTY_STRING);
}

void InMatchAids::EnableSpeedButtons(const MatchWidgets& widgets, bool enable) {
    if (widgets.speedUpButton != nullptr) widgets.speedUpButton->interactable = enable;
    if (widgets.slowDownButton != nullptr) widgets.slowDownButton->interactable = enable;
}

void InMatchAids::ShowSpeedUpImage(const MatchWidgets& widgets) {
    if (widgets.speedUpButton != nullptr) widgets.speedUpButton->image = "SpeedUp";
}

void InMatchAids::ShowSlowDownImage(const MatchWidgets& widgets) {
    if (widgets.slowDownButton != nullptr) widgets.slowDownButton->image = "SlowDown";
}

void InMatchAids::HandleHints(int32_t status, bool tutorial, float now, SettingsStore& settings,
                              const MatchWidgets& widgets) {
    if (tutorial) return;
    if (status != GAME_IN_PLAY) return;
    if (educationalTextShown) {
        if (now - educationalTextShownStartTime > EDUCATIONAL_TEXT_SHOW_TIME) HideHints(widgets);
        return;
    }
    const int32_t speedUps = settings.GetInt(Constants::TOTAL_SPEED_UPS_USED, 0);
    const int32_t slowDowns = settings.GetInt(Constants::TOTAL_SLOW_DOWNS_USED, 0);
    const int32_t viewAngles = settings.GetInt(Constants::TOTAL_VIEW_ANGLES_USED, 0);
    // The subjects take turns across matches.
    const int32_t next = (StoredProgress::LastShownHint(settings) + 1) % StoredProgress::HINT_COUNT;
    // The turn is stored before the use counts are looked at, so a subject that needs no more
    // hints still spends its turn. When the slow-down is next but three uses of it are stored, no
    // branch below matches, this match shows no hint, and the next match moves on to the following
    // subject.
    StoredProgress::SetLastShownHint(settings, next);
    settings.Save();
    if (speedUps <= MAX_SPEED_AID_USES_FOR_HINT && next == SPEED_UP_HINT) {
        SetActive(widgets.speedUpEducation, true);
    } else if (slowDowns <= MAX_SPEED_AID_USES_FOR_HINT && next == SLOW_DOWN_HINT) {
        SetActive(widgets.slowDownEducation, true);
    } else if (viewAngles <= MAX_VIEW_ANGLE_USES_FOR_HINT && next == VIEW_ANGLE_HINT) {
        SetActive(widgets.viewAngleEducation, true);
    }
    // Set even when no hint was shown. Otherwise the next frame would choose again, moving the
    // turn on and saving the store at every frame of play.
    educationalTextShown = true;
    educationalTextShownStartTime = now;
}

void InMatchAids::HideHints(const MatchWidgets& widgets) {
    for (SceneObject* hint : {widgets.speedUpEducation, widgets.slowDownEducation, widgets.viewAngleEducation}) {
        if (IsActive(hint)) hint->SetActive(false);
    }
}

}  // namespace cornered
