// The match controller: set-up, the per-frame step, game over, the next scene after a win,
// the back key, the pause while the app is away, and the scene's buttons, each handing its
// work to the part that does it.
#include "match/game_manager_script.h"

#include <string>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "board/stored_progress.h"
#include "match/activation.h"
#include "match/camera_aids.h"
#include "match/match_report.h"
#include "match/options_panel.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/widgets/widgets.h"

namespace cornered {
namespace {

constexpr float CONTROLS_BLOCK_X = 750.0f;
constexpr float CONTROLS_BLOCK_Y = 150.0f;

using match_detail::IsActive;
using match_detail::SetActive;
using match_detail::SetAnchoredPosition;

}  // namespace

SettingsStore& GameManagerScript::Settings() const { return GetEngine().Settings(); }

float GameManagerScript::RealTime() const { return GetEngine().GetClock().RealTime(); }

void GameManagerScript::Start() {
    matchConfig = ReadMatchConfig(Settings());
    // Kept from set-up so that the report names the level this scene was started for, even if the
    // stored selection changes before LogEvent runs.
    playedLevel = StoredProgress::SelectedLevel(Settings());

    if (widgets.viewAngle != nullptr) {
        widgets.viewAngle->SetValue(
            Settings().GetFloat(Constants::CAMERA_VIEW_ANGLE, Constants::DEFAULT_CAMERA_VIEW_ANGLE));
    }
    ApplyControlLayout();
    ChaseSounds::SetVolume(widgets, Settings().GetFloat(Constants::MUSIC_VOLUME, Constants::DEFAULT_MUSIC_VOLUME));
    // The click handler turns the inset over instead of setting it, so this counts on the scene
    // starting with the inset on: a stored 0 turns it off and writes 0 again. A missing setting
    // reads as 1 and leaves the scene as it is.
    if (Settings().GetInt(Constants::FIRST_PERSON_VIEW, 1) != 1) OnFPSCameraButtonClick();

    flow.Reset();
    aids.Reset();
    // The gate's generator is made before the win effects' one. Swapping the two would change
    // which seed each gets in a repeatable run.
    Random gateRandom = GetEngine().NewRandom();
    gate.Draw(gateRandom, matchConfig.mode);
    UpdateSpriteForSpeedUpButton();
    UpdateSpriteForSlowDownButton();
    Random effectRandom = GetEngine().NewRandom();
    wonSequence.Reset(effectRandom, widgets.winEffects);

    SetActive(widgets.collapsedButton, false);
}

// Both branches set all three control objects, so the result does not depend on which of them the
// scene had active.
void GameManagerScript::ApplyControlLayout() {
    const int32_t layout = Settings().GetInt(Constants::NAVIGATION_CONTROLS, Constants::SPLIT);
    if (layout == Constants::SPLIT) {
        SetActive(widgets.controls, false);
        SetActive(widgets.splitControlsLeft, true);
        SetActive(widgets.splitControlsRight, true);
        return;
    }
    SetActive(widgets.splitControlsLeft, false);
    SetActive(widgets.splitControlsRight, false);
    SetActive(widgets.controls, true);
    // Every layout but RIGHT, a stored value of no layout too, puts the block at the left.
    const float x = layout == Constants::RIGHT ? CONTROLS_BLOCK_X : -CONTROLS_BLOCK_X;
    SetAnchoredPosition(widgets.controls, x, CONTROLS_BLOCK_Y);
}

// The order matters. While the gate is closed nothing after it runs, so the countdown and the back
// key wait too. The countdown advances before the status is tested, so a match that begins in this
// frame is paused or timed in the same frame. A finished win sequence has already asked for the
// next scene, so the rest of the frame is skipped.
void GameManagerScript::Update() {
    CheckInternetConnection();
    if (!gate.IsOpen()) return;
    if (flow.CountdownRunning()) flow.AdvanceCountdown(RealTime(), IsNavigationControlsEducationMode(), widgets);
    // A match that begins or resumes while the phone is upright pauses at once.
    if (GetEngine().InBackground()) PauseWhileAway();
    if (flow.Status() == GAME_IN_PLAY) flow.UpdateChaseTimer(RealTime(), widgets.chaseTimeText);
    if (flow.Status() == GAME_WON && AdvanceWonSequence()) return;
    HandleBackKey();
    TurnOffSpeedControls();
    HandleControlsEducation();
}

void GameManagerScript::StartGame() { flow.StartCountdown(RealTime(), IsNavigationControlsEducationMode(), widgets); }

void GameManagerScript::OnGameOver(int32_t status) {
    // A match ends once: a second report of its end would unlock and report twice.
    if (!flow.End(status)) return;
    if (status == GAME_WON) {
        SetActive(widgets.youWonText, true);
        // A win in the tutorial match leaves the progress alone, because the first test keeps
        // AdvanceAfterWin from running. The settings are saved just when that call returns true.
        if (!IsNavigationControlsEducationMode() && StoredProgress::AdvanceAfterWin(Settings())) Settings().Save();
        PlayApplauseSound();
        wonSequence.Begin(RealTime());
    } else {
        SetActive(widgets.youLostText, true);
        SetActive(widgets.playAgainButton, true);
        SetActive(widgets.mainMenuButton, true);
    }
    // Comes after the progress is stored, so whatever the report reads from the settings is as the
    // win left it.
    LogEvent();
}

// Returns true once a scene has been asked for, which tells Update to stop there. While the
// sequence still runs it returns false and the frame goes on.
bool GameManagerScript::AdvanceWonSequence() {
    if (!wonSequence.Advance(RealTime(), GetEngine().GetClock().FrameTime(), widgets)) return false;
    if (IsNavigationControlsEducationMode()) {
        // Stored and saved before the load, because the next scene's controller reads the tutorial
        // state from the same settings.
        StoredProgress::SetTutorial(Settings(), TutorialState::Done);
        Settings().Save();
        LoadChaseScene(SelectedLevelToLoad());
    } else {
        GetEngine().LoadScene(Constants::LEVELS_SCENE);
    }
    return true;
}

void GameManagerScript::HandleBackKey() {
    // Held, not just pressed: once the match is paused a key still held does nothing more.
    if (!GetEngine().GetInput().GetKey(Key::Escape)) return;
    if (flow.Status() == GAME_IN_PLAY) {
        // The dialog's answer settles this pause: OnNoButtonClick ends it, while OnYesButtonClick
        // reports the match and leaves.
        PauseGame();
        SetActive(widgets.backButtonDialog, true);
    } else if (flow.Status() == GAME_LOST) {
        GetEngine().LoadScene(Constants::MAIN_MENU_SCENE);
    }
}

void GameManagerScript::OnAppPause(bool paused) {
    if (paused) {
        PauseWhileAway();
    } else if (IsActive(widgets.pauseOverlay)) {
        // The engine has just played on what it paused; the chase waits for the player's tap.
        sounds.Hold(widgets);
    }
}

// Can be called again and again, from Update on each frame in the background and from OnAppPause:
// once the match is paused the status test turns further calls away.
void GameManagerScript::PauseWhileAway() {
    if (flow.Status() != GAME_IN_PLAY) return;
    PauseGame();
    SetActive(widgets.pauseOverlay, true);
}

// The overlay goes first, so a later return to the app finds it inactive and does not hold the
// sounds again. If nothing was held, Resume has nothing to play.
void GameManagerScript::OnResumeButtonClick() {
    SetActive(widgets.pauseOverlay, false);
    sounds.Resume();
    UnpauseGame();
}

void GameManagerScript::PauseGame() { flow.Pause(RealTime()); }

void GameManagerScript::UnpauseGame() { flow.Unpause(RealTime()); }

void GameManagerScript::PlayChaseMusic() { ChaseSounds::PlayChaseMusic(widgets); }

void GameManagerScript::PlayApplauseSound() { ChaseSounds::PlayApplause(widgets); }

// Asked of the settings afresh on each call, so the answer may change within a scene once
// SetTutorial has run. AdvanceWonSequence therefore asks before it stores Done.
bool GameManagerScript::IsNavigationControlsEducationMode() const {
    return StoredProgress::IsTutorialMatch(Settings());
}

int32_t GameManagerScript::SelectedLevelToLoad() const { return StoredProgress::SelectedLevel(Settings()); }

void GameManagerScript::LoadChaseScene(int32_t level) {
    // The level is appended in plain decimal without padding, so level 7 adds "7" and level 12
    // adds "12"; the scene names have to match.
    GetEngine().LoadScene(std::string(Constants::CHASE_SCENE) + std::to_string(level));
}

// The load takes effect after this frame, but between frames (a test calling a handler
// directly) it replaces the scene at once; so every handler asks for its scene last.
void GameManagerScript::OnPlayAgainButtonClick() { LoadChaseScene(SelectedLevelToLoad()); }

void GameManagerScript::OnMainMenuButtonClick() { GetEngine().LoadScene(Constants::MAIN_MENU_SCENE); }

void GameManagerScript::OnYesButtonClick() {
    // A match left through the dialog is still under way and has not been through OnGameOver, so
    // its report is sent here, before the load can replace the scene.
    LogEvent();
    GetEngine().LoadScene(Constants::MAIN_MENU_SCENE);
}

void GameManagerScript::OnLeaveChaseButtonClick() {
    // The panel paused a match in play: the dialog takes that pause over.
    const bool underWay = flow.Status() == GAME_PAUSED && !flow.CountdownRunning();
    // underWay is worked out before this call, so that nothing the shutting does to the flow can
    // alter the choice below.
    ShutOptionsPanel(widgets);
    if (underWay) {
        SetActive(widgets.backButtonDialog, true);
    } else {
        // Taken during the countdown or when no match is paused. No report is sent here; a match
        // that ended was reported by OnGameOver.
        GetEngine().LoadScene(Constants::MAIN_MENU_SCENE);
    }
}

void GameManagerScript::OnNoButtonClick() {
    SetActive(widgets.backButtonDialog, false);
    UnpauseGame();
}

void GameManagerScript::OnSpeedUpButtonClick() { aids.SpeedUp(flow.Status(), RealTime(), Settings(), widgets); }

void GameManagerScript::OnSlowDownButtonClick() { aids.SlowDown(flow.Status(), RealTime(), Settings(), widgets); }

void GameManagerScript::TurnOffSpeedControls() { aids.TurnOffSpeedControls(RealTime(), widgets); }

void GameManagerScript::EnableDisableSpeedControls(bool enable) { InMatchAids::EnableSpeedButtons(widgets, enable); }

void GameManagerScript::UpdateSpriteForSpeedUpButton() { InMatchAids::ShowSpeedUpImage(widgets); }

void GameManagerScript::UpdateSpriteForSlowDownButton() { InMatchAids::ShowSlowDownImage(widgets); }

void GameManagerScript::OnViewAngleChange() {
    // Saves the settings on each change event, so a drag that raises many events writes as many
    // times and counts as many uses.
    StoreViewAngleChange(Settings(), widgets);
    HideEducationTexts();
    SetCameraViewAngle();
}

// The namespace must be spelled out: inside the class the bare name finds this member, which takes
// no arguments and hides the free function.
void GameManagerScript::SetCameraViewAngle() { cornered::SetCameraViewAngle(widgets); }

void GameManagerScript::OnFPSCameraButtonClick() { ToggleFirstPersonCamera(Settings(), widgets); }

void GameManagerScript::HandleControlsEducation() {
    if (!levelShowsHints) return;
    aids.HandleHints(flow.Status(), IsNavigationControlsEducationMode(), RealTime(), Settings(), widgets);
}

void GameManagerScript::HideEducationTexts() { InMatchAids::HideHints(widgets); }

void GameManagerScript::OnCollapsedButtonClick() { ToggleOptionsPanel(*this, Settings(), widgets); }

void GameManagerScript::OnPathHighlightingCheckBoxChange() { StorePathHighlighting(Settings(), widgets); }

void GameManagerScript::OnSkipNavControlsEducationButtonClick() {
    StoredProgress::SetTutorial(Settings(), TutorialState::Skipped);
    Settings().Save();
    LoadChaseScene(SelectedLevelToLoad());
}

void GameManagerScript::LogEvent() {
    MatchFacts facts;
    facts.gameStatus = flow.Status();
    facts.chaseTime = flow.ChaseTime();
    facts.speedUpCount = aids.SpeedUpCount();
    facts.slowDownCount = aids.SlowDownCount();
    facts.playedLevel = playedLevel;
    facts.escapePosition = escapePosition;
    facts.escapers = widgets.escapers;
    GetEngine().Analytics().LogEvent(AnalyticsConstants::CHASE_LEVEL_EVENT, BuildMatchReport(Settings(), facts));
}

void GameManagerScript::CheckInternetConnection() {
    // The callback holds a bare pointer to this controller. That works because the probe keeps the
    // gate's token weakly and drops the answer once the token is gone. A copy of the gate that
    // outlived the controller would keep the token alive and let the callback run on a dead
    // object.
    gate.ProbeIfDue(GetEngine().Http(), matchConfig.probeUrl, RealTime(),
                    [this](bool isConnected) { OnInternetConnectionResult(isConnected); });
}

void GameManagerScript::OnInternetConnectionResult(bool isConnected) {
    // The time passed is that of the answer, not of the request: a failure answered at 12.0 s
    // makes the next probe due at 13.0 s.
    gate.OnProbeAnswer(isConnected, RealTime(), widgets.noInternetConnectionDialog);
}

}  // namespace cornered
