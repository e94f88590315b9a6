/*
 * Runs the time after a win as two phases measured from the moment Begin records: first the win
 * effect alone, then the hidden interface and the orbiting camera. Reset has to come before Begin,
 * since it draws the effect that Begin shows and sets the orbit's start, which Begin leaves alone.
 * Advance is then called once a frame until it returns true.
 */
#include "match/won_sequence.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "match/activation.h"
#include "match/match_widgets.h"
#include "platform/camera.h"
#include "platform/random.h"
#include "platform/scene_object.h"

namespace cornered {

using match_detail::IsActive;
using match_detail::SetActive;

void WonSequence::Reset(Random& random, const std::vector<SceneObject*>& winEffects) {
    gameWonTime = 0.0f;
    rotatingCameraCenter = Vec3{0.0f, 50.0f, 50.0f};
    rotatingCameraRadius = 150.0f;
    rotatingCameraAngle = 180.0f;
    const int32_t effectCount = static_cast<int32_t>(winEffects.size());
    winEffect = effectCount > 0 ? winEffects[static_cast<size_t>(random.Range(0, effectCount))] : nullptr;
}

void WonSequence::Begin(float now) {
    gameWonTime = now;
    SetActive(winEffect, true);
}

bool WonSequence::Advance(float now, float frameTime, const MatchWidgets& widgets) {
    const float e = now - gameWonTime;
    if (e > WON_MESSAGE_SHOW_TIME) return true;
    if (e > PARTICLE_EFFECT_SHOW_TIME) {
        if (IsActive(winEffect)) winEffect->SetActive(false);
        if (widgets.uiObjectsToDisable) {
            for (SceneObject* object : *widgets.uiObjectsToDisable) SetActive(object, false);
        }
        MoveCameraOnOrbit(frameTime, widgets);
    }
    return false;
}

void WonSequence::MoveCameraOnOrbit(float frameTime, const MatchWidgets& widgets) {
    // A full turn is spread over the second phase: 360 / (10 - 5) is 72 degrees a second, so a
    // frame of 0.02 s adds 1.44 degrees.
    rotatingCameraAngle += frameTime * 360.0f / (WON_MESSAGE_SHOW_TIME - PARTICLE_EFFECT_SHOW_TIME);
    if (widgets.mainCamera == nullptr) return;
    const float theta = rotatingCameraAngle * std::numbers::pi_v<float> / 180.0f;
    const Vec3& c = rotatingCameraCenter;
    const float r = rotatingCameraRadius;
    SceneObject& camera = widgets.mainCamera->Owner();
    // At the starting angle of 180 the sine is 0 and the cosine -1, which puts the camera at (0,
    // 50, 50 - 150 = -100) with a rotation of 0.
    camera.SetPosition({c.x + r * std::sin(theta), c.y + r * 0.0f, c.z + r * std::cos(theta)});
    camera.SetRotationAboutY(rotatingCameraAngle - 180.0f);
}

}  // namespace cornered
