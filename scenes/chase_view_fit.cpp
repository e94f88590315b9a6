/*
 * Keeps the chase cameras matched to the canvas as the screen changes. Each Update recomputes the
 * main camera's field of view and centre, then lays the inset camera's viewport over its widget.
 * Either camera may be unset and is then skipped.
 */
#include "scenes/chase_view_fit.h"

#include <cmath>
#include <numbers>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/widgets/canvas.h"

namespace cornered {
namespace {

constexpr float DEGREES_PER_RADIAN = 180.0f / std::numbers::pi_v<float>;

}  // namespace

// Scales the tangent of the half angle, not the angle, because visible height grows with the
// tangent. At the reference height the result is the reference angle; at twice that height the
// tangent doubles.
float ChaseViewFit::FieldOfViewFor(float canvasHeight) {
    const float halfHeight =
        std::tan(REFERENCE_FIELD_OF_VIEW * 0.5f / DEGREES_PER_RADIAN) * canvasHeight / Canvas::REFERENCE_HEIGHT;
    return 2.0f * std::atan(halfHeight) * DEGREES_PER_RADIAN;
}

void ChaseViewFit::Update() {
    Engine& engine = GetEngine();
    const Canvas& canvas = engine.GetCanvas();
    const auto screenWidth = static_cast<float>(engine.ScreenWidth());
    const auto screenHeight = static_cast<float>(engine.ScreenHeight());
    // Both sizes are divisors below.
    if (screenWidth <= 0.0f || screenHeight <= 0.0f) return;
    if (mainCamera != nullptr) {
        mainCamera->fieldOfView = FieldOfViewFor(screenHeight / canvas.Scale());
        // Centred on the canvas, which a notch or a home bar may push off the screen's centre.
        const CanvasRect bounds = canvas.Bounds();
        const Vec2 middle = canvas.CanvasToScreen(bounds.Center());
        // Maps 0..width to -1..1: a middle at 600 of 1000 pixels gives a shift of 0.2.
        mainCamera->centerShiftX = 2.0f * middle.x / screenWidth - 1.0f;
        mainCamera->centerShiftY = 2.0f * middle.y / screenHeight - 1.0f;
    }
    if (insetCamera != nullptr && inset != nullptr) {
        const CanvasRect rect = canvas.RectOf(*inset);
        const Vec2 corner = canvas.CanvasToScreen({rect.x, rect.y});
        // A size, unlike a point, takes no safe-area offset.
        const Vec2 size{rect.width * canvas.Scale(), rect.height * canvas.Scale()};
        insetCamera->viewport = {corner.x / screenWidth, corner.y / screenHeight, size.x / screenWidth,
                                 size.y / screenHeight};
    }
}

}  // namespace cornered
