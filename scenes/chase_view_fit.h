// Fits the chase's two views to the screen every frame (a window or a turned phone changes
// shape at any time). The main camera keeps its pose and view angle; only its vertical field
// of view follows the screen's shape, as the canvas does: on a screen wider than the canvas's
// reference shape the canvas keeps the reference height and the view the reference field; on
// a narrower one both grow taller, the view keeping the reference field across; and the view
// is centred on the canvas (off the screen's centre where a notch or a home bar narrows the
// canvas on one side). So the board covers the same canvas units round the canvas's centre on
// every screen, and the widgets laid out round it stay clear of it. The first-person camera
// draws into the rectangle of the inset widget.
#pragma once

#include "platform/component.h"

namespace cornered {

class Camera;
class SceneObject;

class ChaseViewFit : public ClonableComponent<ChaseViewFit, Behaviour> {
public:
    // The main camera's vertical field of view, in degrees, on a screen as high as the
    // canvas's reference (1080 canvas units): the whole board at view angle 0.
    static constexpr float REFERENCE_FIELD_OF_VIEW = 75.0f;

    Camera* mainCamera = nullptr;
    Camera* insetCamera = nullptr;
    const SceneObject* inset = nullptr;

    void Update() override;

    // The vertical field of view for a screen `canvasHeight` canvas units high.
    static float FieldOfViewFor(float canvasHeight);
};

}  // namespace cornered
