/*
 * Carries a match from Reset through the countdown into play and on to its end, with the caller
 * passing in the time at each step. Played time is kept in two parts: chaseTimeBeforePause holds
 * the finished stretches, and gameStartTime marks where the current one began. BeginPlay and
 * Unpause open a stretch, and Pause closes it, so every `now` must come from the same clock.
 */
#include "match/match_flow.h"

#include <string>

#include "board/utils.h"
#include "match/activation.h"
#include "match/match_widgets.h"
#include "platform/widgets/widgets.h"

namespace cornered {

using match_detail::SetActive;

void MatchFlow::Reset() {
    startGameAnimationStartTime = 0.0f;
    startGameAnimationLevel = 0;
    gameStatus = GAME_NOT_STARTED;
    startGameAnimation = false;
    chaseTimeBeforePause = 0.0f;
    chaseTime = 0.0f;
    gameStartTime = 0.0f;
}

void MatchFlow::StartCountdown(float now, bool tutorial, const MatchWidgets& widgets) {
    gameStatus = GAME_PAUSED;
    startGameAnimation = true;
    startGameAnimationStartTime = now;
    // Reset leaves this at 0, so it becomes 1, the step AdvanceCountdown starts from. Without a
    // Reset after a finished countdown it would become 5, which no step matches.
    ++startGameAnimationLevel;
    if (tutorial) {
        SetActive(widgets.navControlsEducationText, true);
        SetActive(widgets.skipNavControlsEducationButton, true);
        // The tutorial teaches the direction buttons alone; nothing enables these again in it.
        if (widgets.speedUpButton != nullptr) widgets.speedUpButton->interactable = false;
        if (widgets.slowDownButton != nullptr) widgets.slowDownButton->interactable = false;
    } else {
        SetActive(widgets.goalText, true);
    }
}

void MatchFlow::AdvanceCountdown(float now, bool tutorial, const MatchWidgets& widgets) {
    if (!startGameAnimation) return;
    const float t = now - startGameAnimationStartTime;
    const float s = START_ANIMATION_SHOW_TIME;
    if (tutorial) {
        if (t > s + 1.0f) {
            SetActive(widgets.navControlsEducationText, false);
            SetActive(widgets.skipNavControlsEducationButton, false);
            BeginPlay(now, widgets);
        }
        return;
    }
    // The steps are separate ifs so that a late frame catches up: at t = 6 the first call runs
    // through steps 1 to 3 and shows the go text, and the next call begins play. With frames on
    // time, the texts change just after 2, 3, 4 and 5 seconds.
    if (startGameAnimationLevel == 1 && t > s) {
        SetActive(widgets.goalText, false);
        SetActive(widgets.oneText, true);
        startGameAnimationLevel = 2;
    }
    if (startGameAnimationLevel == 2 && t > s + 1.0f) {
        SetActive(widgets.oneText, false);
        SetActive(widgets.twoText, true);
        startGameAnimationLevel = 3;
    }
    if (startGameAnimationLevel == 3 && t > s + 2.0f) {
        // The go text shows for at least one frame, however long this one was.
        SetActive(widgets.twoText, false);
        SetActive(widgets.goText, true);
        startGameAnimationLevel = 4;
        return;
    }
    if (startGameAnimationLevel == 4 && t > s + 3.0f) {
        SetActive(widgets.goText, false);
        BeginPlay(now, widgets);
        SetActive(widgets.collapsedButton, true);
    }
}

void MatchFlow::BeginPlay(float now, const MatchWidgets& widgets) {
    gameStatus = GAME_IN_PLAY;
    gameStartTime = now;
    SetActive(widgets.chaseTimeObj, true);
    startGameAnimation = false;
}

// For example, 12.34 becomes 123.4, then 123, then 12.3; 0.25 becomes exactly 2.5, then 2, then
// 0.2.
float MatchFlow::RoundChaseTime(float seconds) {
    const float tenths = seconds * 10.0f;
    return static_cast<float>(Utils::RoundToEven(tenths)) / 10.0f;
}

void MatchFlow::UpdateChaseTimer(float now, TextLabel* chaseTimeText) {
    // With 10 seconds banked and play resumed at 50.0, a call at 52.5 gives 12.5. There is no
    // status check here: during a pause this would count the banked stretch twice.
    const float t = chaseTimeBeforePause + (now - gameStartTime);
    chaseTime = RoundChaseTime(t);
    if (chaseTimeText == nullptr) return;
    std::string text = CHASE_TIME_TEXT;
    const std::string placeholder = "{0}";
    text.replace(text.find(placeholder), placeholder.size(), Utils::FloatToText(chaseTime));
    chaseTimeText->text = text;
}

void MatchFlow::Pause(float now) {
    if (gameStatus != GAME_IN_PLAY) return;
    gameStatus = GAME_PAUSED;
    chaseTimeBeforePause += now - gameStartTime;
}

void MatchFlow::Unpause(float now) {
    // Only a held match resumes: nothing puts a won, lost or still loading one into play.
    if (gameStatus != GAME_PAUSED) return;
    gameStatus = GAME_IN_PLAY;
    gameStartTime = now;
}

bool MatchFlow::End(int32_t status) {
    // A held match can end too. The first end wins, and chaseTime keeps the value of the last
    // timer update.
    if (gameStatus == GAME_WON || gameStatus == GAME_LOST) return false;
    gameStatus = status;
    return true;
}

}  // namespace cornered
