// The four character models, built from spheres, capsules and boxes, and their poses: idle
// (breathing), run (limbs swinging with speed), win (jumping, arms up) and lose (slumped),
// blended over a short transition when the model's Animator flags change.
#pragma once

#include <array>
#include <vector>

#include "platform/desktop/render_math.h"
#include "platform/resources.h"
#include "platform/shape.h"

namespace cornered {

enum class PartShape { Sphere, Capsule, Box };

struct FigurePart {
    PartShape shape = PartShape::Sphere;
    Mat4 transform;  // unit shape to world
    Color color;
};

// The animation state of one figure, carried from frame to frame.
struct FigureMotion {
    static constexpr int POSE_COUNT = 4;  // idle, run, win, lose
    static constexpr float BLEND_SECONDS = 0.25f;

    std::array<float, POSE_COUNT> weights{1.0f, 0.0f, 0.0f, 0.0f};
    float runPhase = 0.0f;
    float speed = 0.0f;  // world units per second, smoothed
    Vec3 lastPosition;
    bool hasLastPosition = false;

    // Moves the blend towards the flags' pose and the run cycle on with the distance covered.
    void Advance(const std::array<bool, POSE_COUNT>& flags, const Vec3& position, float seconds);
};

// The parts of a figure standing at `world` (the model object's transform) at time `time`.
void BuildFigure(CharacterLook look, const Color& outfit, const FigureMotion& motion, float time, const Mat4& world,
                 std::vector<FigurePart>& out);

}  // namespace cornered
