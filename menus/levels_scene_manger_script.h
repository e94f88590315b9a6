// The level selection: fifteen 3D level labels one behind the other along z, 100 units
// apart. Vertical swipes and the scroll wheel move the camera one level at a time; the level
// button sits over the selected level's label and is shown only when that level is
// unlocked. Unlocked labels are yellow, locked ones grey with a padlock before the text.
// The labels behind the one in view fade with their distance, so the next level reads and
// the ones after it do not pile up behind the selected label. The back key returns to the
// main menu.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/vec3.h"

namespace cornered {

class SceneObject;

// "Manger" is kept on purpose: the name is the one the game was designed with.
class LevelsSceneMangerScript : public ClonableComponent<LevelsSceneMangerScript, Behaviour> {
public:
    static constexpr float LEVEL_DISTANCE = 100.0f;  // world units along z between two levels' views
    static constexpr const char* LOCKED_GRADIENT = "GreyGradient";
    static constexpr const char* UNLOCKED_GRADIENT = "YellowGradient";
    static constexpr const char* LOCKED_IMAGE = "Padlock";
    // A label this many levels behind the one in view, or more, is not drawn. Nearer ones
    // fade in as they come closer, quickly at first, so the next level still reads well.
    static constexpr float FADE_OUT_LEVELS = 2.0f;

    // Scene wiring.
    std::vector<SceneObject*> levels;    // TextLabel3D objects; index i shows level i + 1
    SceneObject* levelButton = nullptr;  // a canvas button, bound to LoadLevel
    // The camera whose view shows the selected level; our engine has no implicit main camera.
    SceneObject* mainCamera = nullptr;

    void Start() override;
    void Update() override;

    // Stores the selected level and starts it.
    void LoadLevel();
    // The on-screen back button: as the back key, the main menu.
    void OnBackButtonClick();

    // Read by tests.
    int32_t SelectedLevel() const { return selectedLevel; }

private:
    // Colours and padlocks by the unlocked levels.
    void MarkLevelLabels(int32_t maxUnlockedLevel) const;
    // From where the labels and the camera stand now, so the fade follows any move of either.
    void FadeLevelLabels() const;
    // The wheel, or else this frame's touches.
    void HandleScrollOrSwipes();
    void HandleSwipeDownOrScrollUp();
    void HandleSwipeUpOrScrollDown();
    void EnableDisableLevelButton();
    void MoveCamera(float deltaZ) const;
    // Over the screen projection of the selected level's label.
    void PlaceLevelButton() const;

    int32_t selectedLevel = 1;
    // How far along z in front of the camera the label in view stands.
    float viewDistance = 0.0f;
    Vec3 swipeStartPosition;
    Vec3 swipeEndPosition;
    const float minSwipeDistance = 20.0f;  // screen pixels of vertical travel
};

}  // namespace cornered
