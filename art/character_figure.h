// The people of the game: four figures built from spheres, capsules and boxes, and their
// poses: idle (breathing), run (limbs swinging with speed), win (jumping, arms up) and lose
// (slumped), blended over a short transition when the Animator flags "idle", "run", "win" and
// "lose" change. A figure stands on its object's origin, faces its +z and is about 4 units
// tall at scale 1.
#pragma once

#include <array>
#include <vector>

#include "platform/component.h"
#include "platform/resources.h"
#include "platform/shape.h"

namespace cornered {

enum class CharacterLook { LightSkinnedMan, DarkSkinnedMan, LightSkinnedWoman, DarkSkinnedWoman };

// The animation state of one figure, carried from frame to frame.
struct FigureMotion {
    static constexpr int POSE_COUNT = 4;  // idle, run, win, lose
    static constexpr float BLEND_SECONDS = 0.25f;

    std::array<float, POSE_COUNT> weights{1.0f, 0.0f, 0.0f, 0.0f};
    float runPhase = 0.0f;
    float speed = 0.0f;  // world units per second, smoothed
    Vec3 lastPosition;
    bool hasLastPosition = false;

    // The pose the flags ask for.
    static int PoseFor(const std::array<bool, POSE_COUNT>& flags);
    // Moves the blend towards the flags' pose and the run cycle on with the distance covered.
    void Advance(const std::array<bool, POSE_COUNT>& flags, const Vec3& position, float seconds);
};

// The parts of a figure at time `time`, in its object's space.
void BuildFigure(CharacterLook look, const Color& outfit, const FigureMotion& motion, float time,
                 std::vector<ModelPart>& out);

// A figure as a model, posed from its object's Animator flags. Its motion moves on once per
// engine frame in which it is drawn; one that was not drawn in the frame before (it has just
// appeared, or was hidden) takes its pose at once instead of blending from idle.
class CharacterFigure : public ClonableComponent<CharacterFigure, Model> {
public:
    CharacterLook look = CharacterLook::LightSkinnedMan;
    Color outfit;  // red for the chaser, blue for escapers, so they are told apart at a glance

    void Pose(std::vector<ModelPart>& out) override;

private:
    FigureMotion motion;
    long long lastFrame = -1;  // the engine frame the motion stands at
};

}  // namespace cornered
