/*
 * Turns a character's look, outfit colour and motion state into a list of coloured shapes.
 * CharacterFigure::Pose reads the Animator flags and, once per engine frame, lets
 * FigureMotion::Advance update the blend weights, smoothed speed and run phase. BuildFigure then
 * computes all four poses, mixes them by weight and chains joint matrices from pelvis to hands,
 * shoes and hair. Flags, weights and the pose array share one index order (idle, run, win, lose),
 * so a change to it must be made in all of them.
 */
#include "art/character_figure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace cornered {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

constexpr float SHADOW_SIZE = 2.8f;
constexpr float SHADOW_LIFT = 0.012f;  // just above the ground the figure stands on
constexpr Color SHADOW_COLOR{0.0f, 0.0f, 0.0f, 0.4f};

// Joint angles in radians; swings are positive forward (+z).
struct Pose {
    // In each pair, index 0 is the limb on the +x side and index 1 the one on the -x side.
    float hip[2] = {0, 0};
    float knee[2] = {0, 0};
    float shoulder[2] = {0, 0};
    float elbow[2] = {0, 0};
    float armRaise[2] = {0, 0};  // away from the body, sideways
    float lean = 0.0f;           // torso forward
    float headPitch = 0.0f;      // head down
    float lift = 0.0f;           // whole body up (jumps) or down (slump)
    float breath = 0.0f;         // chest swell, a share of its size
};

// Divides by the weight total because an interrupted transition need not sum to 1. Turning to win
// from idle 0.5 and run 0.5 with a step of 0.2 gives 0.3, 0.3 and 0.2, a total of 0.8; undivided,
// the joint angles would shrink for a moment.
Pose Blend(const std::array<Pose, FigureMotion::POSE_COUNT>& poses,
           const std::array<float, FigureMotion::POSE_COUNT>& weights) {
    Pose out;
    float total = 0.0f;
    for (float w : weights) total += w;
    // With no weight at all, the idle pose stands in and the division by zero is avoided.
    if (total <= 0.0f) return poses[0];
    auto mix = [&](auto member) {
        float sum = 0.0f;
        for (size_t i = 0; i < poses.size(); ++i) sum += member(poses[i]) * weights[i];
        return sum / total;
    };
    for (int s = 0; s < 2; ++s) {
        out.hip[s] = mix([s](const Pose& p) { return p.hip[s]; });
        out.knee[s] = mix([s](const Pose& p) { return p.knee[s]; });
        out.shoulder[s] = mix([s](const Pose& p) { return p.shoulder[s]; });
        out.elbow[s] = mix([s](const Pose& p) { return p.elbow[s]; });
        out.armRaise[s] = mix([s](const Pose& p) { return p.armRaise[s]; });
    }
    out.lean = mix([](const Pose& p) { return p.lean; });
    out.headPitch = mix([](const Pose& p) { return p.headPitch; });
    out.lift = mix([](const Pose& p) { return p.lift; });
    out.breath = mix([](const Pose& p) { return p.breath; });
    return out;
}

Pose IdlePose(float time) {
    Pose pose;
    // One breath takes 3.2 seconds and the head nods over 5, so the two drift apart and the whole
    // pose repeats only after 16 seconds.
    const float breathing = std::sin(time * 2.0f * PI / 3.2f);
    pose.breath = 0.03f * breathing;
    pose.lift = 0.02f * breathing;
    for (int s = 0; s < 2; ++s) {
        pose.armRaise[s] = 0.1f + 0.03f * breathing;
        pose.elbow[s] = 0.15f;
        pose.shoulder[s] = 0.05f;
    }
    pose.headPitch = 0.03f * std::sin(time * 2.0f * PI / 5.0f);
    return pose;
}

Pose RunPose(float phase, float speed) {
    Pose pose;
    // Full stride is reached at speed 16; at 7.2 or below it stays at 0.45, so a slow runner still
    // moves visibly.
    const float stride = std::clamp(speed / 16.0f, 0.45f, 1.0f);
    const float swing = std::sin(phase);
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? 1.0f : -1.0f;
        pose.hip[s] = 0.75f * stride * swing * side;
        // The knee folds while the leg swings back under the body.
        pose.knee[s] = 0.2f + 1.1f * stride * std::max(0.0f, -std::cos(phase + (s == 0 ? 0.0f : PI)));
        // The sign is opposite to the hip's, so each arm swings against the leg on its own side.
        pose.shoulder[s] = -0.7f * stride * swing * side;
        pose.elbow[s] = 1.3f;
        pose.armRaise[s] = 0.12f;
    }
    pose.lean = 0.22f * stride;
    // The body is highest at phase 0 and PI, when the legs pass each other, and lowest when they
    // are spread widest: two bounces per cycle.
    pose.lift = 0.12f * stride * std::fabs(std::cos(phase));
    return pose;
}

Pose WinPose(float time) {
    Pose pose;
    // The absolute value turns each half wave into a hop, so 0.8 waves a second give 1.6 hops, in
    // time with the 1.6 arm waves below.
    const float hop = std::fabs(std::sin(time * 2.0f * PI * 0.8f));
    pose.lift = 1.1f * hop;
    for (int s = 0; s < 2; ++s) {
        pose.armRaise[s] = 2.55f + 0.2f * std::sin(time * 2.0f * PI * 1.6f);
        pose.elbow[s] = 0.25f;
        pose.hip[s] = 0.35f * hop;
        pose.knee[s] = 0.7f * hop;
    }
    pose.headPitch = -0.25f;
    return pose;
}

Pose LosePose(float time) {
    Pose pose;
    const float sway = std::sin(time * 2.0f * PI / 4.0f);
    pose.lean = 0.55f;
    pose.headPitch = 0.6f;
    pose.lift = -0.25f;
    for (int s = 0; s < 2; ++s) {
        pose.hip[s] = 0.3f;
        pose.knee[s] = 0.55f;
        pose.shoulder[s] = 0.35f + 0.05f * sway;
        pose.elbow[s] = 0.1f;
        pose.armRaise[s] = 0.05f;
    }
    return pose;
}

struct Palette {
    Color skin;
    Color hair;
    Color shirt;
    Color legs;
    Color shoes;
};

Color Scaled(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, 1.0f}; }

// The outfit's alpha is replaced by 1, so the figure stays opaque whatever colour is set. The
// women's legs colour is the outfit at 55 %, the men's a fixed dark one.
Palette PaletteOf(CharacterLook look, const Color& outfit) {
    const bool dark = look == CharacterLook::DarkSkinnedMan || look == CharacterLook::DarkSkinnedWoman;
    const bool woman = look == CharacterLook::LightSkinnedWoman || look == CharacterLook::DarkSkinnedWoman;
    Palette palette;
    palette.skin = dark ? Color{0.42f, 0.27f, 0.17f, 1.0f} : Color{0.96f, 0.78f, 0.64f, 1.0f};
    palette.hair = dark ? Color{0.07f, 0.05f, 0.04f, 1.0f}
                        : (woman ? Color{0.86f, 0.66f, 0.30f, 1.0f} : Color{0.36f, 0.22f, 0.12f, 1.0f});
    palette.shirt = {outfit.r, outfit.g, outfit.b, 1.0f};
    palette.legs = woman ? Scaled(outfit, 0.55f) : Color{0.16f, 0.18f, 0.24f, 1.0f};
    palette.shoes = {0.1f, 0.1f, 0.11f, 1.0f};
    return palette;
}

class FigureBuilder {
public:
    explicit FigureBuilder(std::vector<ModelPart>& parts) : out(parts) {}

    // The size is multiplied in last and only into the stored matrix, so it never stretches the
    // joint frames that further limbs are chained from.
    void Add(ShapeKind shape, const Mat4& local, const Vec3& size, const Color& color) {
        out.push_back({shape, local * Mat4::Scale(size), color});
    }
    // A limb from a joint frame down its -y axis.
    void Limb(const Mat4& joint, float length, float thickness, const Color& color) {
        // The centre sits half a length below the joint, and the extra tenth of the thickness
        // makes neighbouring limbs overlap. A thigh of length 0.95 and thickness 0.36 is centred
        // 0.475 down with a y size of 0.511.
        Add(ShapeKind::Capsule, joint * Mat4::Translation({0, -length * 0.5f, 0}),
            {thickness, length * 0.5f + thickness * 0.1f, thickness}, color);
    }

private:
    std::vector<ModelPart>& out;
};

}  // namespace

// When several flags are set, win beats lose and lose beats run. The idle flag is not read, since
// idle is what remains.
int FigureMotion::PoseFor(const std::array<bool, POSE_COUNT>& flags) {
    // No flag at all means standing idle.
    if (flags[2]) return 2;
    if (flags[3]) return 3;
    if (flags[1]) return 1;
    return 0;
}

void FigureMotion::Advance(const std::array<bool, POSE_COUNT>& flags, const Vec3& position, float seconds) {
    const int target = PoseFor(flags);
    // A full change takes BLEND_SECONDS: a frame of 0.05 s gives a step of 0.2, so five frames.
    const float step = seconds / BLEND_SECONDS;
    for (int i = 0; i < POSE_COUNT; ++i) {
        float& w = weights[static_cast<size_t>(i)];
        w = i == target ? std::min(1.0f, w + step) : std::max(0.0f, w - step);
    }
    float measured = 0.0f;
    // The first call has no earlier position to measure from, and a zero frame time would divide
    // by zero; both count as standing still.
    if (hasLastPosition && seconds > 0.0f) {
        const Vec3 moved = position - lastPosition;
        // Height is left out, so rising or falling does not speed up the run cycle.
        measured = std::sqrt(moved.x * moved.x + moved.z * moved.z) / seconds;
        // A teleport (a restart, a snap onto the path) is no run.
        if (measured > 80.0f) measured = 0.0f;
    }
    lastPosition = position;
    hasLastPosition = true;
    // Closes a share of the gap each frame: at 0.05 s that is 40 %, so from 0 towards 10 the speed
    // becomes 4. The cap at 1 stops frames longer than 0.125 s from overshooting.
    speed += (measured - speed) * std::min(1.0f, seconds * 8.0f);
    // A running figure that stands still (held by the match) still swings its limbs.
    const float cycleSpeed = std::max(speed, 8.0f);
    const float strideLength = 5.0f;
    // One full cycle covers 5 units, so the minimum speed of 8 gives 1.6 cycles a second. Wrapping
    // at 2 PI keeps the phase small enough for float precision.
    runPhase = std::fmod(runPhase + 2.0f * PI * cycleSpeed / strideLength * seconds, 2.0f * PI);
}

// Appends to `out` without clearing it, so parts already there stay.
void BuildFigure(CharacterLook look, const Color& outfit, const FigureMotion& motion, float time,
                 std::vector<ModelPart>& out) {
    const bool woman = look == CharacterLook::LightSkinnedWoman || look == CharacterLook::DarkSkinnedWoman;
    const Palette palette = PaletteOf(look, outfit);
    const Pose pose =
        Blend({IdlePose(time), RunPose(motion.runPhase, motion.speed), WinPose(time), LosePose(time)}, motion.weights);
    FigureBuilder figure(out);

    // A soft shadow under the feet grounds the figure.
    figure.Add(ShapeKind::Shadow, Mat4::Translation({0, SHADOW_LIFT, 0}), {SHADOW_SIZE, 1.0f, SHADOW_SIZE},
               SHADOW_COLOR);

    const float hipHeight = woman ? 1.8f : 1.9f;
    // Thigh and shin each take half the hip height, so straight legs end at ground level when lift
    // is 0.
    const float legLength = hipHeight * 0.5f;
    const float hipSpread = woman ? 0.24f : 0.26f;
    const float shoulderSpread = woman ? 0.5f : 0.6f;
    const float torsoHeight = woman ? 1.15f : 1.25f;
    const float breath = 1.0f + pose.breath;

    // Lift moves everything hung from the pelvis, while the shadow above stays on the ground. Lean
    // enters only in the torso, so the legs do not tilt with it.
    const Mat4 pelvis = Mat4::Translation({0, hipHeight + pose.lift, 0});
    const Mat4 torso = pelvis * Mat4::RotationX(pose.lean);

    // Legs: thigh and shin from the hip, then the shoe.
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? 1.0f : -1.0f;
        // A positive turn about x carries a hanging limb backwards, so the forward hip angle is
        // negated; the knee's is not, because the shin folds back.
        const Mat4 hip = pelvis * Mat4::Translation({side * hipSpread, 0, 0}) * Mat4::RotationX(-pose.hip[s]);
        figure.Limb(hip, legLength, 0.36f, palette.legs);
        const Mat4 knee = hip * Mat4::Translation({0, -legLength, 0}) * Mat4::RotationX(pose.knee[s]);
        figure.Limb(knee, legLength, woman ? 0.3f : 0.32f, woman ? palette.skin : palette.legs);
        // Undoes half of the knee's bend, so the shoe tilts less than the shin.
        const Mat4 ankle = knee * Mat4::Translation({0, -legLength, 0}) * Mat4::RotationX(-pose.knee[s] * 0.5f);
        figure.Add(ShapeKind::Box, ankle * Mat4::Translation({0, -0.05f, 0.12f}), {0.3f, 0.18f, 0.55f}, palette.shoes);
    }

    // Body: hips, chest, and for the women a skirt over the hips.
    figure.Add(ShapeKind::Capsule, torso * Mat4::Translation({0, 0.12f, 0}), {woman ? 0.78f : 0.72f, 0.2f, 0.48f},
               palette.legs);
    figure.Add(ShapeKind::Capsule, torso * Mat4::Translation({0, torsoHeight * 0.55f, 0}),
               {(woman ? 0.82f : 0.98f) * breath, torsoHeight * 0.36f, 0.55f * breath}, palette.shirt);
    if (woman) {
        figure.Add(ShapeKind::Sphere, torso * Mat4::Translation({0, -0.05f, 0}), {1.05f, 0.75f, 0.8f}, palette.shirt);
    }

    // Arms hang from the shoulders.
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? 1.0f : -1.0f;
        // Multiplying by side sends both arms outwards. The swing comes after the raise, so it
        // happens within the raised arm's frame.
        const Mat4 shoulder = torso * Mat4::Translation({side * shoulderSpread, torsoHeight * 0.9f, 0}) *
                              Mat4::RotationZ(side * pose.armRaise[s]) * Mat4::RotationX(-pose.shoulder[s]);
        const float upper = woman ? 0.7f : 0.78f;
        figure.Limb(shoulder, upper, 0.3f, palette.shirt);
        // Negated, unlike the knee, so the forearm folds forward.
        const Mat4 elbow = shoulder * Mat4::Translation({0, -upper, 0}) * Mat4::RotationX(-pose.elbow[s]);
        figure.Limb(elbow, upper * 0.92f, 0.25f, palette.skin);
        figure.Add(ShapeKind::Sphere, elbow * Mat4::Translation({0, -upper * 0.95f, 0}), {0.3f, 0.3f, 0.3f},
                   palette.skin);
    }

    // Head, with eyes so the facing shows, and hair: short for the men, long with a ponytail
    // for the women.
    const Mat4 neck = torso * Mat4::Translation({0, torsoHeight + 0.05f, 0}) * Mat4::RotationX(pose.headPitch);
    figure.Add(ShapeKind::Capsule, neck, {0.24f, 0.12f, 0.24f}, palette.skin);
    const Mat4 head = neck * Mat4::Translation({0, 0.45f, 0});
    figure.Add(ShapeKind::Sphere, head, {0.72f, 0.8f, 0.72f}, palette.skin);
    for (float side : {-1.0f, 1.0f}) {
        figure.Add(ShapeKind::Sphere, head * Mat4::Translation({side * 0.14f, 0.06f, 0.32f}), {0.11f, 0.13f, 0.08f},
                   {0.05f, 0.05f, 0.06f, 1.0f});
    }
    // Wider than the head but shifted up and back, which leaves the face uncovered.
    figure.Add(ShapeKind::Sphere, head * Mat4::Translation({0, 0.16f, -0.1f}), {0.78f, 0.62f, 0.78f}, palette.hair);
    if (woman) {
        figure.Add(ShapeKind::Capsule, head * Mat4::Translation({0, -0.2f, -0.3f}), {0.62f, 0.38f, 0.28f},
                   palette.hair);
        figure.Add(ShapeKind::Sphere, head * Mat4::Translation({0, 0.2f, -0.48f}), {0.3f, 0.3f, 0.3f}, palette.hair);
    }
}

// Further calls in the same frame skip the update and rebuild from the same motion, so drawing a
// figure twice does not run its animation at double speed.
void CharacterFigure::Pose(std::vector<ModelPart>& out) {
    const Clock& clock = GetEngine().GetClock();
    const long long frame = clock.FrameCount();
    if (frame != lastFrame) {
        std::array<bool, FigureMotion::POSE_COUNT> flags{};
        if (const Animator* animator = Owner().GetComponent<Animator>()) {
            flags = {animator->GetBool("idle"), animator->GetBool("run"), animator->GetBool("win"),
                     animator->GetBool("lose")};
        }
        // Must be worked out before lastFrame is overwritten. With lastFrame 10, frame 11
        // continues the motion and frame 12 starts afresh.
        const bool fresh = lastFrame != frame - 1;
        lastFrame = frame;
        // The reset also forgets the last position, so distance covered while undrawn is not
        // measured as a run.
        if (fresh) motion = FigureMotion{};
        motion.Advance(flags, Owner().Position(), clock.FrameTime());
        if (fresh) {
            // Done after Advance, which has just begun a blend from idle; this replaces it with
            // the target pose at full weight.
            motion.weights = {};
            motion.weights[static_cast<size_t>(FigureMotion::PoseFor(flags))] = 1.0f;
        }
    }
    BuildFigure(look, outfit, motion, clock.RealTime(), out);
}

}  // namespace cornered
