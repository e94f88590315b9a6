// The match controller of a chase scene, on the object named "GameManager": the chaser and
// the escapers ask it for the match status and report catches and escapes to it, and the
// scene binds its controls to its handlers. It puts the parts of a match together, each in
// a file of its own: the flow (status, countdown, timer, pause; match_flow.h), the won
// sequence (won_sequence.h), the sounds (chase_sounds.h), the aids (in_match_aids.h,
// camera_aids.h, options_panel.h), the report (match_report.h) and the connectivity gate
// (connectivity_gate.h, with the settings that steer it in match_config.h). The player's
// progress it reads and writes through board/stored_progress.h. The scene hands it its
// objects and widgets in `widgets`.
#pragma once

#include <cstdint>
#include <optional>

#include "board/game_status.h"
#include "board/match_controller.h"
#include "match/chase_sounds.h"
#include "match/connectivity_gate.h"
#include "match/in_match_aids.h"
#include "match/match_config.h"
#include "match/match_flow.h"
#include "match/match_widgets.h"
#include "match/won_sequence.h"
#include "platform/analytics_client.h"
#include "platform/component.h"
#include "platform/vec3.h"

namespace cornered {

class SettingsStore;

class GameManagerScript : public ClonableComponent<GameManagerScript, Behaviour>, public MatchController {
public:
    static constexpr int32_t GAME_NOT_STARTED = cornered::GAME_NOT_STARTED;
    static constexpr int32_t GAME_IN_PLAY = cornered::GAME_IN_PLAY;
    static constexpr int32_t GAME_PAUSED = cornered::GAME_PAUSED;
    static constexpr int32_t GAME_WON = cornered::GAME_WON;
    static constexpr int32_t GAME_LOST = cornered::GAME_LOST;

    // Where the connectivity probe goes unless the probeUrl setting names another address
    // (match_config.h), and how long it may take.
    static constexpr const char* DEFAULT_PROBE_URL = MatchConfig::DEFAULT_PROBE_URL;
    static constexpr int PROBE_TIMEOUT_SECONDS = ConnectivityGate::PROBE_TIMEOUT_SECONDS;

    // Scene wiring.
    MatchWidgets widgets;
    // Whether this level's matches show the aids' hints (the level file's "hints").
    bool levelShowsHints = false;

    void Start() override;
    void Update() override;
    void OnAppPause(bool paused) override;

    // Match flow.
    void StartGame() override;
    void OnGameOver(int32_t status) override;
    void RecordEscape(const Vec3& escaperPosition) override { escapePosition = escaperPosition; }
    int32_t GameStatus() const override { return flow.Status(); }
    // Hold a match in play and resume a held one; in any other status they do nothing.
    void PauseGame() override;
    void UnpauseGame() override;
    void PlayChaseMusic() override;
    void PlayApplauseSound() override;
    bool IsNavigationControlsEducationMode() const override;
    bool IsConnectedToInternet() const override { return gate.IsOpen(); }

    // Buttons of the scene.
    void OnPlayAgainButtonClick();
    void OnMainMenuButtonClick();
    void OnYesButtonClick();
    void OnNoButtonClick();
    // The pause overlay's tap: hides it, plays on the sounds it held and resumes the match.
    void OnResumeButtonClick();
    // The options panel's way out, the back key's on the screen: a match under way asks in
    // the back dialog; before the match starts or after it ends it goes to the main menu.
    void OnLeaveChaseButtonClick();

    // In-match aids.
    void OnSpeedUpButtonClick();
    void OnSlowDownButtonClick();
    void TurnOffSpeedControls();
    void EnableDisableSpeedControls(bool enable);
    void UpdateSpriteForSpeedUpButton();
    void UpdateSpriteForSlowDownButton();
    void OnViewAngleChange();
    void SetCameraViewAngle();
    void OnFPSCameraButtonClick();
    void HandleControlsEducation();
    void HideEducationTexts();
    void OnCollapsedButtonClick();
    void OnPathHighlightingCheckBoxChange();
    void OnSkipNavControlsEducationButtonClick();

    // Match report and connectivity gate.
    void LogEvent();
    void CheckInternetConnection();
    void OnInternetConnectionResult(bool isConnected);

    // Read by tests and the tools.
    float ChaseTime() const { return flow.ChaseTime(); }
    int32_t SpeedUpCount() const { return aids.SpeedUpCount(); }
    int32_t SlowDownCount() const { return aids.SlowDownCount(); }
    SceneObject* WinEffect() const { return wonSequence.WinEffect(); }
    float RotatingCameraAngle() const { return wonSequence.RotatingCameraAngle(); }
    const MatchConfig& GetMatchConfig() const { return matchConfig; }

    static float RoundChaseTime(float seconds) { return MatchFlow::RoundChaseTime(seconds); }

private:
    // Game settings read at set-up.
    MatchConfig matchConfig;
    MatchFlow flow;
    WonSequence wonSequence;
    ChaseSounds sounds;
    InMatchAids aids;
    // It holds the token that keeps a running probe's answer wanted; it goes with the
    // controller, so a probe outliving its scene is ignored.
    ConnectivityGate gate;
    int32_t playedLevel = 0;
    std::optional<Vec3> escapePosition;

    // Per-frame steps.
    // True when it asked for the next scene.
    bool AdvanceWonSequence();
    void HandleBackKey();
    // The page or the app is away: a match in play pauses behind the pause overlay.
    void PauseWhileAway();

    // Set-up parts.
    void ApplyControlLayout();

    // Store, clock and scenes.
    SettingsStore& Settings() const;
    float RealTime() const;
    // The stored selected level for loading its scene; one outside 1..15 reads as 1.
    int32_t SelectedLevelToLoad() const;
    void LoadChaseScene(int32_t level);
};

}  // namespace cornered
