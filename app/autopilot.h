// The autopilot: a pursuit bot that plays a chase as a player does, by holding the direction
// buttons of the control layout in use (touches on the screen through the headless session,
// one finger at a time) and by tapping the speed-up and slow-down buttons when they help.
//
// It runs from grid position to grid position and decides at each one: it picks an escaper
// (the one nearest to getting away), predicts that escaper's route to an exit from the
// best-move map with the chaser where it stands, and heads for the first point of that route
// it can reach before the escaper does, along a shortest way over the grid positions its
// collision box fits on. A chosen target is kept for a few positions, so the chaser does not
// dither between plans; it lines up with the grid before each turn, allowing for the glide
// of the frame in which a button is let go, so it never runs into a corner. In the controls
// tutorial it holds the one button the tutorial makes interactable.
//
// Like a player it reacts a little late: a change of what it does (another button, lifting
// the finger, a tap) takes effect 0 to MAX_REACTION_FRAMES frames after it first wants it.
// Those delays and the plan lengths come from its own generator, so runs with different
// seeds play differently while a run with a given seed repeats exactly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/vec3.h"
#include "platform/widgets/rect_transform.h"

namespace cornered {

class ChaseGrid;
class HeadlessSession;
struct GridSearch;
class Scene;

class Autopilot {
public:
    static constexpr int32_t MAX_REACTION_FRAMES = 1;

    // Without a seed the reaction delays differ from run to run.
    explicit Autopilot(std::optional<uint64_t> seed = std::nullopt);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Runs exactly one frame of the session, touching the screen as the bot decides.
    void Step(HeadlessSession& session);
    // Lifts the finger if it holds a button (one frame); otherwise runs nothing.
    void LiftFinger(HeadlessSession& session);
    bool HoldsFinger() const { return held.has_value(); }

    // How often it tapped the speed aids, for the win-rate table.
    int32_t SpeedUpTaps() const { return speedUpTaps; }
    int32_t SlowDownTaps() const { return slowDownTaps; }

private:
    struct Held {
        std::string name;
        Vec2 point;
        bool tap = false;  // released on the next frame, as a click
    };
    struct Decision {
        enum class Kind { Nothing, Hold, Tap };
        Kind kind = Kind::Nothing;
        std::string button;
    };
    struct Target;

    Decision Decide(Scene& currentScene);
    Decision DecideTutorial(Scene& currentScene) const;
    Decision DecidePursuit(Scene& currentScene);
    // The escaper to go for and where, from the search of the chaser's node.
    std::optional<Target> ChooseTarget(Scene& currentScene, const Vec3& chaserPosition, const GridSearch& search,
                                       float chaserSpeed) const;
    // How far the held direction button would still glide the chaser when lifted.
    Vec3 HeldGlide(const std::array<const char*, 4>& buttons, float frameStep) const;
    // The fresh choice, or the target chosen a few decisions ago while it still stands.
    std::optional<Target> KeepToThePlan(Scene& currentScene, std::optional<Target> fresh, const GridSearch& search);
    // The next grid node to run to, set in `waypoint`, and the direction (move index) to it;
    // -1 to stand.
    int PlanStep(const Vec3& chaserPosition, const Target& target, const GridSearch& search, int32_t from,
                 float tolerance);
    void NoteProgress(const Vec3& chaserPosition);
    void Press(HeadlessSession& session, const std::string& name, bool tap);
    void Release(HeadlessSession& session);
    void ForgetScene();

    // Whether this frame still runs with the finger as it is, the reaction to a wanted
    // change not being due yet.
    bool StillReacting(const Decision& decision);

    std::optional<Held> held;
    Random random;
    bool reacting = false;  // it wants to change what it does and has not yet
    int32_t reactionFramesLeft = 0;
    const Scene* scene = nullptr;
    std::string sceneName;
    std::unique_ptr<ChaseGrid> grid;
    int32_t heldDirection = -1;
    // The grid node the chaser runs to; it decides again only on arrival, so it never
    // dithers between two plans halfway along a step.
    int32_t waypoint = -1;
    std::string committedEscaper;
    int32_t committedNode = -1;
    bool committedDirect = false;
    int32_t committedDecisions = 0;
    Vec3 lastPosition;
    int32_t framesWithoutProgress = 0;
    int32_t carefulFrames = 0;  // frames left of exact lining up after getting stuck
    int32_t speedUpTaps = 0;
    int32_t slowDownTaps = 0;
};

}  // namespace cornered
