// The guided tutorial of the direction controls on level 1: names the one button to hold,
// makes only that button interactable, blinks a highlight next to it, and sets the chaser
// exactly onto each position of the path as it reaches it. Owned and driven by the chaser.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vec3.h"

namespace cornered {

class Button;
class MatchController;
class SceneObject;

class NavControlsEducationHandler {
public:
    NavControlsEducationHandler(SceneObject* chaser, MatchController* gameManager, SceneObject* navButtonHighlight,
                                SceneObject* navControlsEducationText);

    void Init();
    void SetPathForNavControlsEducation(const std::vector<Vec3>& pathL);
    void UpdateNavControlsEducationObjects();
    void ClearNavControlsEducationObjects();
    bool IsLeftButtonInteractable() const;
    bool IsRightButtonInteractable() const;
    bool IsDownButtonInteractable() const;
    bool IsUpButtonInteractable() const;

    // Read by tests and the autopilot.
    const std::vector<Vec3>& Path() const { return path; }
    const std::vector<int32_t>& MovesForThePath() const { return movesForThePath; }
    int32_t CurrentPositionIndex() const { return currentPositionIndex; }

private:
    void FetchNavButtons();
    void UpdateNavControlsEducationText();
    void HighlightNavControlButton();
    void UpdateCurrentPositionIndex();
    void UpdateMovesForThePath();
    // A step is left to show: the chaser has not been set onto the path's last position.
    bool HasStep() const;
    bool IsEducationMode() const;

    SceneObject* chaser = nullptr;
    MatchController* gameManager = nullptr;
    SceneObject* navButtonHighlight = nullptr;
    SceneObject* navControlsEducationText = nullptr;
    Button* leftButton = nullptr;
    Button* rightButton = nullptr;
    Button* upButton = nullptr;
    Button* downButton = nullptr;
    int32_t navControlsType = 0;
    float navButtonBlinkStartTime = 0.0f;
    std::vector<Vec3> path;
    std::vector<int32_t> movesForThePath;
    int32_t currentPositionIndex = 0;
};

}  // namespace cornered
