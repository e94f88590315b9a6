// What follows a win: the chosen win effect shows for five seconds, then the interface hides
// and the main camera circles the board once until the next scene is due.
#pragma once

#include <vector>

#include "platform/vec3.h"

namespace cornered {

class Random;
class SceneObject;
struct MatchWidgets;

class WonSequence {
public:
    static constexpr float WON_MESSAGE_SHOW_TIME = 10.0f;
    static constexpr float PARTICLE_EFFECT_SHOW_TIME = 5.0f;

    // Set-up: draws this match's win effect and puts the orbit at its start.
    void Reset(Random& random, const std::vector<SceneObject*>& winEffects);
    // The win: the effect shows from now.
    void Begin(float now);
    // One frame after the win; true once the next scene is due.
    bool Advance(float now, float frameTime, const MatchWidgets& widgets);

    SceneObject* WinEffect() const { return winEffect; }
    float RotatingCameraAngle() const { return rotatingCameraAngle; }

private:
    SceneObject* winEffect = nullptr;
    float gameWonTime = 0.0f;
    Vec3 rotatingCameraCenter;
    float rotatingCameraRadius = 0.0f;
    float rotatingCameraAngle = 0.0f;

    void MoveCameraOnOrbit(float frameTime, const MatchWidgets& widgets);
};

}  // namespace cornered
