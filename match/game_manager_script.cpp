// The match controller's state machine: set-up, the per-frame step, the start countdown,
// the chase timer, pause and resume, game over with level unlocking, the won sequence,
// music switching and the buttons of the back dialog and of the lost screen.
#include "match/game_manager_script.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "board/constants.h"
#include "board/stored_progress.h"
#include "board/utils.h"
#include "chaser/chaser_script.h"
#include "escaper/escaper_script.h"
#include "match/activation.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/widgets/widgets.h"

namespace cornered {
namespace {

constexpr float CHASE_MUSIC_RESUME_TIME = 10.0f;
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
    playedLevel = StoredProgress::SelectedLevel(Settings());
    probeToken = MakeProbeToken();

    if (viewAngle != nullptr) {
        viewAngle->SetValue(Settings().GetFloat(Constants::CAMERA_VIEW_ANGLE, Constants::DEFAULT_CAMERA_VIEW_ANGLE));
    }
    ApplyControlLayout();
    ApplyMusicVolume();
    if (Settings().GetInt(Constants::FIRST_PERSON_VIEW, 1) != 1) OnFPSCameraButtonClick();

    startGameAnimationStartTime = 0.0f;
    startGameAnimationLevel = 0;
    gameStatus = GAME_NOT_STARTED;
    startGameAnimation = false;
    chaseTimeBeforePause = 0.0f;
    chaseTime = 0.0f;
    gameWonTime = 0.0f;
    gameStartTime = 0.0f;
    rotatingCameraCenter = Vec3{0.0f, 50.0f, 50.0f};
    rotatingCameraRadius = 150.0f;
    rotatingCameraAngle = 180.0f;
    speedControls = false;
    speedControlsOnStartTime = 0.0f;
    speedUpCount = 0;
    slowDownCount = 0;

    DrawConnectivityGate();
    UpdateSpriteForSpeedUpButton();
    UpdateSpriteForSlowDownButton();

    educationalTextShown = false;
    educationalTextShownStartTime = 0.0f;

    Random random = GetEngine().NewRandom();
    const int32_t effectCount = static_cast<int32_t>(winEffects.size());
    winEffect = effectCount > 0 ? winEffects[static_cast<size_t>(random.Range(0, effectCount))] : nullptr;

    SetActive(collapsedButton, false);
}

void GameManagerScript::ApplyControlLayout() {
    const int32_t layout = Settings().GetInt(Constants::NAVIGATION_CONTROLS, Constants::SPLIT);
    if (layout == Constants::SPLIT) {
        SetActive(controls, false);
        SetActive(splitControlsLeft, true);
        SetActive(splitControlsRight, true);
        return;
    }
    SetActive(splitControlsLeft, false);
    SetActive(splitControlsRight, false);
    SetActive(controls, true);
    // Every layout but RIGHT, a stored value of no layout too, puts the block at the left.
    const float x = layout == Constants::RIGHT ? CONTROLS_BLOCK_X : -CONTROLS_BLOCK_X;
    SetAnchoredPosition(controls, x, CONTROLS_BLOCK_Y);
}

void GameManagerScript::ApplyMusicVolume() {
    const float volume = Settings().GetFloat(Constants::MUSIC_VOLUME, Constants::DEFAULT_MUSIC_VOLUME);
    for (SceneObject* sound : {chaseMusic, applauseSound}) {
        if (sound == nullptr) continue;
        if (auto* source = sound->GetComponent<AudioSource>()) source->volume = volume;
    }
}

void GameManagerScript::Update() {
    CheckInternetConnection();
    if (!isConnectedToInternet) return;
    if (startGameAnimation) AdvanceStartCountdown();
    // A match that begins or resumes while the phone is upright pauses at once.
    if (GetEngine().InBackground()) PauseWhileAway();
    if (gameStatus == GAME_IN_PLAY) UpdateChaseTimer();
    if (gameStatus == GAME_WON && AdvanceWonSequence()) return;
    HandleBackKey();
    TurnOffSpeedControls();
    HandleControlsEducation();
}

void GameManagerScript::StartGame() {
    gameStatus = GAME_PAUSED;
    startGameAnimation = true;
    startGameAnimationStartTime = RealTime();
    ++startGameAnimationLevel;
    if (IsNavigationControlsEducationMode()) {
        SetActive(navControlsEducationText, true);
        SetActive(skipNavControlsEducationButton, true);
        // The tutorial teaches the direction buttons alone; nothing enables these again in it.
        if (speedUpButton != nullptr) speedUpButton->interactable = false;
        if (slowDownButton != nullptr) slowDownButton->interactable = false;
    } else {
        SetActive(goalText, true);
    }
}

void GameManagerScript::AdvanceStartCountdown() {
    const float t = RealTime() - startGameAnimationStartTime;
    const float s = START_ANIMATION_SHOW_TIME;
    if (IsNavigationControlsEducationMode()) {
        if (t > s + 1.0f) {
            SetActive(navControlsEducationText, false);
            SetActive(skipNavControlsEducationButton, false);
            BeginPlay();
        }
        return;
    }
    if (startGameAnimationLevel == 1 && t > s) {
        SetActive(goalText, false);
        SetActive(oneText, true);
        startGameAnimationLevel = 2;
    }
    if (startGameAnimationLevel == 2 && t > s + 1.0f) {
        SetActive(oneText, false);
        SetActive(twoText, true);
        startGameAnimationLevel = 3;
    }
    if (startGameAnimationLevel == 3 && t > s + 2.0f) {
        // The go text shows for at least one frame, however long this one was.
        SetActive(twoText, false);
        SetActive(goText, true);
        startGameAnimationLevel = 4;
        return;
    }
    if (startGameAnimationLevel == 4 && t > s + 3.0f) {
        SetActive(goText, false);
        BeginPlay();
        SetActive(collapsedButton, true);
    }
}

void GameManagerScript::BeginPlay() {
    gameStatus = GAME_IN_PLAY;
    gameStartTime = RealTime();
    SetActive(chaseTimeObj, true);
    startGameAnimation = false;
}

float GameManagerScript::RoundChaseTime(float seconds) {
    const float tenths = seconds * 10.0f;
    return static_cast<float>(Utils::RoundToEven(tenths)) / 10.0f;
}

void GameManagerScript::UpdateChaseTimer() {
    const float t = chaseTimeBeforePause + (RealTime() - gameStartTime);
    chaseTime = RoundChaseTime(t);
    if (chaseTimeText == nullptr) return;
    std::string text = CHASE_TIME_TEXT;
    const std::string placeholder = "{0}";
    text.replace(text.find(placeholder), placeholder.size(), Utils::FloatToText(chaseTime));
    chaseTimeText->text = text;
}

void GameManagerScript::OnGameOver(int32_t status) {
    // A match ends once: a second report of its end would unlock and report twice.
    if (gameStatus == GAME_WON || gameStatus == GAME_LOST) return;
    gameStatus = status;
    if (status == GAME_WON) {
        SetActive(youWonText, true);
        if (!IsNavigationControlsEducationMode() && StoredProgress::AdvanceAfterWin(Settings())) Settings().Save();
        gameWonTime = RealTime();
        PlayApplauseSound();
        SetActive(winEffect, true);
    } else {
        SetActive(youLostText, true);
        SetActive(playAgainButton, true);
        SetActive(mainMenuButton, true);
    }
    LogEvent();
}

bool GameManagerScript::AdvanceWonSequence() {
    const float e = RealTime() - gameWonTime;
    if (e > WON_MESSAGE_SHOW_TIME) {
        if (IsNavigationControlsEducationMode()) {
            StoredProgress::SetTutorial(Settings(), TutorialState::Done);
            Settings().Save();
            LoadChaseScene(SelectedLevelToLoad());
        } else {
            GetEngine().LoadScene(Constants::LEVELS_SCENE);
        }
        return true;
    }
    if (e > PARTICLE_EFFECT_SHOW_TIME) {
        if (IsActive(winEffect)) winEffect->SetActive(false);
        if (uiObjectsToDisable) {
            for (SceneObject* object : *uiObjectsToDisable) SetActive(object, false);
        }
        MoveCameraOnOrbit();
    }
    return false;
}

void GameManagerScript::MoveCameraOnOrbit() {
    rotatingCameraAngle +=
        GetEngine().GetClock().FrameTime() * 360.0f / (WON_MESSAGE_SHOW_TIME - PARTICLE_EFFECT_SHOW_TIME);
    if (mainCamera == nullptr) return;
    const float theta = rotatingCameraAngle * std::numbers::pi_v<float> / 180.0f;
    const Vec3& c = rotatingCameraCenter;
    const float r = rotatingCameraRadius;
    SceneObject& camera = mainCamera->Owner();
    camera.SetPosition({c.x + r * std::sin(theta), c.y + r * 0.0f, c.z + r * std::cos(theta)});
    camera.SetRotationAboutY(rotatingCameraAngle - 180.0f);
}

void GameManagerScript::HandleBackKey() {
    // Held, not just pressed: once the match is paused a key still held does nothing more.
    if (!GetEngine().GetInput().GetKey(Key::Escape)) return;
    if (gameStatus == GAME_IN_PLAY) {
        PauseGame();
        SetActive(backButtonDialog, true);
    } else if (gameStatus == GAME_LOST) {
        GetEngine().LoadScene(Constants::MAIN_MENU_SCENE);
    }
}

void GameManagerScript::OnAppPause(bool paused) {
    if (paused) {
        PauseWhileAway();
    } else if (IsActive(pauseOverlay)) {
        // The engine has just played on what it paused; the chase waits for the player's tap.
        HoldChaseSounds();
    }
}

void GameManagerScript::PauseWhileAway() {
    if (gameStatus != GAME_IN_PLAY) return;
    PauseGame();
    SetActive(pauseOverlay, true);
}

void GameManagerScript::HoldChaseSounds() {
    for (SceneObject* sound : {chaseMusic, applauseSound}) {
        AudioSource* source = sound != nullptr ? sound->GetComponent<AudioSource>() : nullptr;
        if (source == nullptr || !source->IsPlaying()) continue;
        source->Pause();
        if (std::find(heldSounds.begin(), heldSounds.end(), source) == heldSounds.end()) heldSounds.push_back(source);
    }
}

void GameManagerScript::OnResumeButtonClick() {
    SetActive(pauseOverlay, false);
    for (AudioSource* source : heldSounds) source->Play();
    heldSounds.clear();
    UnpauseGame();
}

void GameManagerScript::PauseGame() {
    if (gameStatus != GAME_IN_PLAY) return;
    gameStatus = GAME_PAUSED;
    chaseTimeBeforePause += RealTime() - gameStartTime;
}

void GameManagerScript::UnpauseGame() {
    // Only a held match resumes: nothing puts a won, lost or still loading one into play.
    if (gameStatus != GAME_PAUSED) return;
    gameStatus = GAME_IN_PLAY;
    gameStartTime = RealTime();
}

void GameManagerScript::PlayChaseMusic() {
    if (IsActive(applauseSound)) applauseSound->SetActive(false);
    if (chaseMusic != nullptr && !chaseMusic->ActiveSelf()) {
        chaseMusic->SetActive(true);
        if (auto* source = chaseMusic->GetComponent<AudioSource>()) source->SetTime(CHASE_MUSIC_RESUME_TIME);
    }
}

void GameManagerScript::PlayApplauseSound() {
    if (IsActive(chaseMusic)) chaseMusic->SetActive(false);
    if (applauseSound != nullptr && !applauseSound->ActiveSelf()) applauseSound->SetActive(true);
}

bool GameManagerScript::IsNavigationControlsEducationMode() const {
    return StoredProgress::IsTutorialMatch(Settings());
}

int32_t GameManagerScript::SelectedLevelToLoad() const { return StoredProgress::SelectedLevel(Settings()); }

void GameManagerScript::LoadChaseScene(int32_t level) {
    GetEngine().LoadScene(std::string(Constants::CHASE_SCENE) + std::to_string(level));
}

ChaserScript* GameManagerScript::GetChaserScript() const {
    return chaser != nullptr ? chaser->GetComponent<ChaserScript>() : nullptr;
}

std::vector<EscaperScript*> GameManagerScript::GetEscaperScripts() const {
    std::vector<EscaperScript*> scripts;
    for (SceneObject* escaper : escapers) {
        if (escaper == nullptr) continue;
        if (auto* script = escaper->GetComponent<EscaperScript>()) scripts.push_back(script);
    }
    return scripts;
}

// The load takes effect after this frame, but between frames (a test calling a handler
// directly) it replaces the scene at once; so every handler asks for its scene last.
void GameManagerScript::OnPlayAgainButtonClick() { LoadChaseScene(SelectedLevelToLoad()); }

void GameManagerScript::OnMainMenuButtonClick() { GetEngine().LoadScene(Constants::MAIN_MENU_SCENE); }

void GameManagerScript::OnYesButtonClick() {
    LogEvent();
    GetEngine().LoadScene(Constants::MAIN_MENU_SCENE);
}

void GameManagerScript::OnNoButtonClick() {
    SetActive(backButtonDialog, false);
    UnpauseGame();
}

}  // namespace cornered
