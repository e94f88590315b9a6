// What a chase scene hands its match controller: the camera, the sounds, the characters and
// every widget the match shows, hides or reads. The scene's builder fills it once; nothing
// changes it afterwards. A scene may leave any of them out (a test scene gives only what it
// tests): an absent one is skipped, never dereferenced.
#pragma once

#include <optional>
#include <vector>

namespace cornered {

class Button;
class Camera;
class ChaserScript;
class EscaperScript;
class SceneObject;
class Slider;
class TextLabel;

struct MatchWidgets {
    Camera* mainCamera = nullptr;
    SceneObject* chaseMusic = nullptr;
    SceneObject* applauseSound = nullptr;
    std::vector<SceneObject*> winEffects;
    SceneObject* chaser = nullptr;
    std::vector<SceneObject*> escapers;
    SceneObject* firstPersonCamera = nullptr;

    // The control layouts.
    SceneObject* controls = nullptr;
    SceneObject* splitControlsLeft = nullptr;
    SceneObject* splitControlsRight = nullptr;

    // The start countdown, the tutorial's intro and the chase time.
    SceneObject* goalText = nullptr;
    SceneObject* oneText = nullptr;
    SceneObject* twoText = nullptr;
    SceneObject* goText = nullptr;
    SceneObject* navControlsEducationText = nullptr;
    SceneObject* skipNavControlsEducationButton = nullptr;
    SceneObject* chaseTimeObj = nullptr;
    TextLabel* chaseTimeText = nullptr;

    // The aids.
    Button* speedUpButton = nullptr;
    Button* slowDownButton = nullptr;
    TextLabel* speedControlsStatus = nullptr;
    Slider* viewAngle = nullptr;
    Button* fpsCameraButton = nullptr;
    SceneObject* fpsCameraText = nullptr;
    SceneObject* collapsedButton = nullptr;
    SceneObject* collapsablePanel = nullptr;  // "collapsable" kept on purpose, as designed
    SceneObject* pathHighlightingCheckBox = nullptr;
    SceneObject* speedUpEducation = nullptr;
    SceneObject* slowDownEducation = nullptr;
    SceneObject* viewAngleEducation = nullptr;

    // The end of the match, the dialogs and the pause overlay.
    SceneObject* youWonText = nullptr;
    SceneObject* youLostText = nullptr;
    SceneObject* playAgainButton = nullptr;
    SceneObject* mainMenuButton = nullptr;
    // Hidden while the camera circles the board after a win.
    std::optional<std::vector<SceneObject*>> uiObjectsToDisable;
    SceneObject* backButtonDialog = nullptr;
    SceneObject* noInternetConnectionDialog = nullptr;
    // Not in the game's design: shown when the page or the app leaves a match in play (a
    // call, a hidden tab, the phone turned upright); its button plays on.
    SceneObject* pauseOverlay = nullptr;
};

// The scripts on the characters, whether their objects are active or not; none for an absent one.
ChaserScript* FindChaserScript(const MatchWidgets& widgets);
std::vector<EscaperScript*> FindEscaperScripts(const MatchWidgets& widgets);

}  // namespace cornered
