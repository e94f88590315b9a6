// The course of one match: its status, the start countdown, the chase timer, and pause and
// resume. The status holds GAME_IN_PLAY until set-up resets it: the characters rely on the
// set-up of every object running before the first frame of any.
#pragma once

#include <cstdint>

#include "board/game_status.h"

namespace cornered {

class TextLabel;
struct MatchWidgets;

class MatchFlow {
public:
    static constexpr float START_ANIMATION_SHOW_TIME = 2.0f;
    static constexpr const char* CHASE_TIME_TEXT = "Chase Time: {0} s";

    // Set-up: the match waits for its map, with no time counted.
    void Reset();

    int32_t Status() const { return gameStatus; }
    float ChaseTime() const { return chaseTime; }
    bool CountdownRunning() const { return startGameAnimation; }

    // Holds the match for the countdown: the goal text, or in the tutorial its intro with the
    // skip button (and speed aids that stay off for the whole tutorial match).
    void StartCountdown(float now, bool tutorial, const MatchWidgets& widgets);
    // One frame of a running countdown; play begins at its end.
    void AdvanceCountdown(float now, bool tutorial, const MatchWidgets& widgets);
    // One frame of play: the chase time and its label, when the scene has one.
    void UpdateChaseTimer(float now, TextLabel* chaseTimeText);

    // Hold a match in play and resume a held one; in any other status they do nothing.
    void Pause(float now);
    void Unpause(float now);

    // The match ends with GAME_WON or GAME_LOST; false when it had ended already, so a
    // second report of its end changes nothing.
    bool End(int32_t status);

    // Chase seconds as shown and reported: tenths, an exact half going to the even
    // neighbour, in 32-bit float arithmetic.
    static float RoundChaseTime(float seconds);

private:
    int32_t gameStatus = GAME_IN_PLAY;
    float gameStartTime = 0.0f;
    float chaseTimeBeforePause = 0.0f;
    float chaseTime = 0.0f;
    bool startGameAnimation = false;
    float startGameAnimationStartTime = 0.0f;
    int32_t startGameAnimationLevel = 0;

    void BeginPlay(float now, const MatchWidgets& widgets);
};

}  // namespace cornered
