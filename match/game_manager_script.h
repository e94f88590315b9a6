// The match controller of a chase scene, on the object named "GameManager": owns the match
// status that the chaser and the escapers read, runs the start countdown and the chase
// timer, pauses and resumes, ends the match and plays the won sequence, and carries the
// in-match aids, the match report and the connectivity gate.
//
// Implemented in several files: game_manager_script.cpp (status, countdown, timer, game
// over, won sequence, buttons, music), in_match_aids.cpp (speed aids, camera, hints, options
// panel, tutorial skip), match_report.cpp (report and connectivity gate). The probe itself
// is in connectivity_probe.h, the settings that steer the gate in match_config.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/game_status.h"
#include "board/match_controller.h"
#include "match/connectivity_probe.h"
#include "match/match_config.h"
#include "platform/analytics_client.h"
#include "platform/component.h"
#include "platform/random.h"
#include "platform/vec3.h"

namespace cornered {

class AudioSource;
class Button;
class Camera;
class ChaserScript;
class EscaperScript;
class SceneObject;
class SettingsStore;
class Slider;
class TextLabel;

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
    static constexpr int PROBE_TIMEOUT_SECONDS = 5;
    // A failed probe is tried again this long after its answer, so an offline device is not
    // sent a request every frame.
    static constexpr float PROBE_RETRY_WAIT_SECONDS = 1.0f;

    // Scene wiring.
    Camera* mainCamera = nullptr;
    SceneObject* chaseMusic = nullptr;
    SceneObject* applauseSound = nullptr;
    std::vector<SceneObject*> winEffects;
    SceneObject* controls = nullptr;
    SceneObject* splitControlsLeft = nullptr;
    SceneObject* splitControlsRight = nullptr;
    Slider* viewAngle = nullptr;
    SceneObject* youWonText = nullptr;
    SceneObject* youLostText = nullptr;
    SceneObject* playAgainButton = nullptr;
    SceneObject* mainMenuButton = nullptr;
    SceneObject* backButtonDialog = nullptr;
    SceneObject* goalText = nullptr;
    SceneObject* oneText = nullptr;
    SceneObject* twoText = nullptr;
    SceneObject* goText = nullptr;
    SceneObject* chaseTimeObj = nullptr;
    SceneObject* chaser = nullptr;
    std::vector<SceneObject*> escapers;
    SceneObject* noInternetConnectionDialog = nullptr;
    SceneObject* speedUpEducation = nullptr;
    SceneObject* slowDownEducation = nullptr;
    SceneObject* viewAngleEducation = nullptr;
    // Whether this level's matches show the hints above (the level file's "hints").
    bool levelShowsHints = false;
    Button* speedUpButton = nullptr;
    Button* slowDownButton = nullptr;
    TextLabel* speedControlsStatus = nullptr;
    TextLabel* chaseTimeText = nullptr;
    SceneObject* firstPersonCamera = nullptr;
    Button* fpsCameraButton = nullptr;
    SceneObject* fpsCameraText = nullptr;
    std::optional<std::vector<SceneObject*>> uiObjectsToDisable;
    SceneObject* navControlsEducationText = nullptr;
    SceneObject* skipNavControlsEducationButton = nullptr;
    SceneObject* collapsedButton = nullptr;
    SceneObject* collapsablePanel = nullptr;  // "collapsable" kept on purpose, as designed
    SceneObject* pathHighlightingCheckBox = nullptr;
    // Not in the game's design: shown when the page or the app leaves a match in play (a
    // call, a hidden tab, the phone turned upright); its button plays on.
    SceneObject* pauseOverlay = nullptr;

    void Start() override;
    void Update() override;
    void OnAppPause(bool paused) override;

    // Match flow.
    void StartGame() override;
    void OnGameOver(int32_t status) override;
    void RecordEscape(const Vec3& escaperPosition) override { escapePosition = escaperPosition; }
    int32_t GameStatus() const override { return gameStatus; }
    // Hold a match in play and resume a held one; in any other status they do nothing.
    void PauseGame() override;
    void UnpauseGame() override;
    void PlayChaseMusic() override;
    void PlayApplauseSound() override;
    bool IsNavigationControlsEducationMode() const override;
    bool IsConnectedToInternet() const override { return isConnectedToInternet; }

    // Buttons of the scene.
    void OnPlayAgainButtonClick();
    void OnMainMenuButtonClick();
    void OnYesButtonClick();
    void OnNoButtonClick();
    // The pause overlay's tap: hides it, plays on the sounds it held and resumes the match.
    void OnResumeButtonClick();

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

    // Read by tests and the match report.
    float ChaseTime() const { return chaseTime; }
    int32_t SpeedUpCount() const { return speedUpCount; }
    int32_t SlowDownCount() const { return slowDownCount; }
    SceneObject* WinEffect() const { return winEffect; }
    float RotatingCameraAngle() const { return rotatingCameraAngle; }
    const MatchConfig& GetMatchConfig() const { return matchConfig; }

    // Chase seconds as shown and reported: tenths, an exact half going to the even
    // neighbour, in 32-bit float arithmetic.
    static float RoundChaseTime(float seconds);

private:
    static constexpr float WON_MESSAGE_SHOW_TIME = 10.0f;
    static constexpr float START_ANIMATION_SHOW_TIME = 2.0f;
    static constexpr float PARTICLE_EFFECT_SHOW_TIME = 5.0f;
    static constexpr float EDUCATIONAL_TEXT_SHOW_TIME = 5.0f;
    static constexpr const char* CHASE_TIME_TEXT = "Chase Time: {0} s";
    static constexpr float SPEED_CONTROLS_ON_TIME = 5.0f;
    static constexpr const char* YOUR_SPEED_IS_DOUBLED = "You got a speed boost!";
    static constexpr const char* ESCAPERS_SPEED_IS_HALVED = "Escaper(s) slowed down!";

    SceneObject* winEffect = nullptr;
    int32_t gameStatus = GAME_IN_PLAY;  // set-up writes GAME_NOT_STARTED
    float gameWonTime = 0.0f;
    float gameStartTime = 0.0f;
    float chaseTimeBeforePause = 0.0f;
    float chaseTime = 0.0f;
    bool startGameAnimation = false;
    float startGameAnimationStartTime = 0.0f;
    int32_t startGameAnimationLevel = 0;
    Vec3 rotatingCameraCenter;
    float rotatingCameraRadius = 0.0f;
    float rotatingCameraAngle = 0.0f;
    bool speedControls = false;
    float speedControlsOnStartTime = 0.0f;
    int32_t speedUpCount = 0;
    int32_t slowDownCount = 0;
    int32_t playedLevel = 0;
    std::optional<Vec3> escapePosition;
    bool checkInternetConnection = false;
    bool isConnectedToInternet = true;
    float nextProbeTime = 0.0f;
    bool educationalTextShown = false;
    float educationalTextShownStartTime = 0.0f;
    // The chase's sounds the pause overlay keeps quiet until the player plays on.
    std::vector<AudioSource*> heldSounds;

    // Game settings read at set-up, and the token that keeps a running probe's answer
    // wanted; it goes with the controller, so a probe outliving its scene is ignored.
    MatchConfig matchConfig;
    ProbeToken probeToken;

    // Per-frame steps.
    void AdvanceStartCountdown();
    void BeginPlay();
    void UpdateChaseTimer();
    // True when it asked for the next scene.
    bool AdvanceWonSequence();
    void MoveCameraOnOrbit();
    void HandleBackKey();
    // The page or the app is away: a match in play pauses behind the pause overlay.
    void PauseWhileAway();
    void HoldChaseSounds();

    // Set-up parts.
    void ApplyControlLayout();
    void ApplyMusicVolume();
    void DrawConnectivityGate();

    // Store, clock and scenes.
    SettingsStore& Settings() const;
    float RealTime() const;
    // The stored selected level for loading its scene; one outside 1..15 reads as 1.
    int32_t SelectedLevelToLoad() const;
    void LoadChaseScene(int32_t level);
    ChaserScript* GetChaserScript() const;
    std::vector<EscaperScript*> GetEscaperScripts() const;
    AnalyticsParameters BuildMatchReport() const;
};

}  // namespace cornered
