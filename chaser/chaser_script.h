// The player's character: glides along the held direction (on-screen buttons or arrow
// keys) while the match is in play, never into an obstacle or off the board; picks its
// model, plays its animations, carries the first-person camera and the red glow disc, and
// owns the navigation-controls tutorial handler.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "board/utils.h"
#include "chaser/nav_controls_education_handler.h"
#include "escaper/chaser_link.h"
#include "platform/component.h"
#include "platform/vec3.h"

namespace cornered {

class MatchController;
class SceneObject;

class ChaserScript : public ClonableComponent<ChaserScript, Behaviour>, public ChaserLink {
public:
    // Scene wiring.
    std::vector<SceneObject*> obstacles;
    std::vector<SceneObject*> characters;
    SceneObject* character = nullptr;
    SceneObject* firstPersonCamera = nullptr;
    SceneObject* redGlowDisc = nullptr;
    SceneObject* navButtonHighlight = nullptr;
    SceneObject* navControlsEducationText = nullptr;
    float speed = 1.0f;

    ChaserScript() = default;
    ChaserScript(const ChaserScript& other);

    void Start() override;
    void Update() override;

    // Direction buttons.
    void OnLeftButtonPressed() { leftButtonDown = true; }
    void OnRightButtonPressed() { rightButtonDown = true; }
    void OnUpButtonPressed() { upButtonDown = true; }
    void OnDownButtonPressed() { downButtonDown = true; }
    void OnLeftButtonReleased() { leftButtonDown = false; }
    void OnRightButtonReleased() { rightButtonDown = false; }
    void OnUpButtonReleased() { upButtonDown = false; }
    void OnDownButtonReleased() { downButtonDown = false; }
    void OnLeftButtonClick();
    void OnRightButtonClick();
    void OnUpButtonClick();
    void OnDownButtonClick();

    void IncreaseSpeed() { speedMultiplier = 1.5f; }
    void ResetSpeed() { speedMultiplier = 1.0f; }
    void SetAnyEscaperCaught(bool caught) override { anyEscaperCaught = caught; }
    void SetPathForNavControlsEducation(const std::vector<Vec3>& pathL) override;
    void UpdateCharacter(bool idle, bool run, bool win, bool lose);
    void UpdateRedGlow();

    // Read by tests and the autopilot.
    float SpeedMultiplier() const { return speedMultiplier; }
    const MoveArray& Moves() const { return moves; }
    NavControlsEducationHandler* EducationHandler() const { return navControlsEducationHandler.get(); }

private:
    bool IsRunningIntoObstacle(const Vec3& position) const;
    bool GoingIntoForbiddenSpace(const Vec3& position) const;
    void UpdateAnimatorIfNotRunning(int32_t gameStatus);
    Vec3 GetFPSCameraOffset(const Vec3& currentMove, const MoveArray& moveArray) const;
    void StepOnClick(int direction);
    // Shows the stored choice of model; a stored index that is no character reads as the
    // default (random).
    void ChooseCharacter();
    // The first direction, in the order left, right, down, up, that is held and allowed.
    std::optional<int> ChooseDirection() const;
    bool IsDirectionAllowed(int direction) const;
    Vec3 NextPosition(int direction) const;
    // Animation, facing, first-person camera and glow after this frame's move.
    void PresentMove(const Vec3& currentMove);

    MoveArray moves{};
    bool leftButtonDown = false;
    bool rightButtonDown = false;
    bool upButtonDown = false;
    bool downButtonDown = false;
    float speedMultiplier = 1.0f;
    bool anyEscaperCaught = false;
    MatchController* gameManager = nullptr;
    std::unique_ptr<NavControlsEducationHandler> navControlsEducationHandler;
    bool navControlsEducationHandlerInit = false;
    bool navControlsEducationMode = false;
};

}  // namespace cornered
