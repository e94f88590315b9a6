// What the characters of a chase may ask of the match controller. The controller lives
// above the characters and implements this; the escapers and the chaser hold only this.
#pragma once

#include <cstdint>
#include <optional>

#include "board/game_status.h"
#include "platform/vec3.h"

namespace cornered {

class Scene;

class MatchController {
public:
    virtual ~MatchController() = default;

    virtual int32_t GameStatus() const = 0;
    virtual bool IsNavigationControlsEducationMode() const = 0;
    virtual bool IsConnectedToInternet() const = 0;

    virtual void StartGame() = 0;
    virtual void PauseGame() = 0;
    virtual void UnpauseGame() = 0;
    virtual void OnGameOver(int32_t status) = 0;
    // Where the escaper that got away stood; told just before OnGameOver(GAME_LOST).
    virtual void RecordEscape(const Vec3& escaperPosition) = 0;

    virtual void PlayChaseMusic() = 0;
    virtual void PlayApplauseSound() = 0;
};

// The controller on the scene's "GameManager" object, or none.
MatchController* FindMatchController(const Scene& scene);

// The status of the match in `scene`, as every tool that watches a game reads it (the
// autopilot, the runners, the page's state): none without a scene or in a scene without a
// match (a menu).
std::optional<int32_t> MatchStatusIn(const Scene* scene);

}  // namespace cornered
