// The level selection: fifteen 3D level labels one behind the other along z, 100 units
// apart. Vertical swipes and the scroll wheel move the camera one level at a time; the level
// button sits over the selected level's label and is shown only when that level is
// unlocked. Unlocked labels are yellow, locked ones grey. The back key returns to the main
// menu.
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

    // Scene wiring.
    std::vector<SceneObject*> levels;    // TextLabel3D objects; index i shows level i + 1
    SceneObject* levelButton = nullptr;  // a canvas button, bound to LoadLevel
    // The camera whose view shows the selected level; our engine has no implicit main camera.
    SceneObject* mainCamera = nullptr;

    void Start() override;
    void Update() override;

    // Stores the selected level and starts it.
    void LoadLevel();

    // Read by tests.
    int32_t SelectedLevel() const { return selectedLevel; }

private:
    void ColourLevelLabels(int32_t maxUnlockedLevel) const;
    // The wheel, or else this frame's touches.
    void HandleScrollOrSwipes();
    void HandleSwipeDownOrScrollUp();
    void HandleSwipeUpOrScrollDown();
    void EnableDisableLevelButton();
    void MoveCamera(float deltaZ) const;
    // Over the screen projection of the selected level's label.
    void PlaceLevelButton() const;

    int32_t selectedLevel = 1;
    Vec3 swipeStartPosition;
    Vec3 swipeEndPosition;
    const float minSwipeDistance = 20.0f;  // screen pixels of vertical travel
};

}  // namespace cornered
