// The aids of one match that keep state: the speed-up and the slow-down (one at a time, for
// five seconds of real time, counted per match for the report) and the hint of the levels
// whose data asks for hints, which points at one aid per match, the subjects taking turns
// across matches.
#pragma once

#include <cstdint>

namespace cornered {

class SettingsStore;
struct MatchWidgets;

// Adds one to a stored count of uses; a count edited by hand to the largest int stays there.
void CountAidUse(SettingsStore& settings, const char* key);

class InMatchAids {
public:
    static constexpr float SPEED_CONTROLS_ON_TIME = 5.0f;
    static constexpr float EDUCATIONAL_TEXT_SHOW_TIME = 5.0f;
    static constexpr const char* YOUR_SPEED_IS_DOUBLED = "You got a speed boost!";
    static constexpr const char* ESCAPERS_SPEED_IS_HALVED = "Escaper(s) slowed down!";

    // Set-up: no aid running, none used, no hint handled.
    void Reset();

    // In play with no aid running, they start one; otherwise they do nothing.
    void SpeedUp(int32_t status, float now, SettingsStore& settings, const MatchWidgets& widgets);
    void SlowDown(int32_t status, float now, SettingsStore& settings, const MatchWidgets& widgets);
    // Ends a running aid once its time is up, in any status.
    void TurnOffSpeedControls(float now, const MatchWidgets& widgets);
    static void EnableSpeedButtons(const MatchWidgets& widgets, bool enable);
    static void ShowSpeedUpImage(const MatchWidgets& widgets);
    static void ShowSlowDownImage(const MatchWidgets& widgets);

    // One frame of the hint: chosen at the first frame of play, hidden five seconds later.
    void HandleHints(int32_t status, bool tutorial, float now, SettingsStore& settings, const MatchWidgets& widgets);
    static void HideHints(const MatchWidgets& widgets);

    int32_t SpeedUpCount() const { return speedUpCount; }
    int32_t SlowDownCount() const { return slowDownCount; }

private:
    bool speedControls = false;
    float speedControlsOnStartTime = 0.0f;
    int32_t speedUpCount = 0;
    int32_t slowDownCount = 0;
    bool educationalTextShown = false;
    float educationalTextShownStartTime = 0.0f;

    // True when the aid started: it was counted, and `status` shows on the aids' label.
    bool StartSpeedAid(int32_t status, float now, SettingsStore& settings, const MatchWidgets& widgets,
                       const char* usesKey, const char* statusText);
};

}  // namespace cornered
