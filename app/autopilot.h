// The autopilot: a pursuit bot that plays a chase as a player does, by holding the direction
// buttons of the control layout in use (touches on the screen through the headless session,
// one finger at a time) and by tapping the speed-up and slow-down buttons when they help.
//
// Each frame it picks an escaper (the one nearest to getting away), predicts that escaper's
// route to an exit from the best-move map with the chaser where it stands, and runs for the
// first point of that route it can reach before the escaper does; it follows a shortest way
// over the grid positions its collision box fits on, lining up with the grid before each
// turn so that it never runs into a corner. In the controls tutorial it holds the one button
// the tutorial makes interactable.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vec3.h"
#include "platform/widgets/rect_transform.h"

namespace cornered {

class ChaseGrid;
class HeadlessSession;
class Scene;

class Autopilot {
public:
    Autopilot();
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
    // A direction (move index) along `path` (grid nodes from the chaser's to the target's),
    // or -1 to stand. `frameStep` is how far the chaser glides in one frame.
    int ChooseDirection(const Vec3& chaserPosition, const Target& target, const std::vector<int32_t>& path,
                        float frameStep) const;
    void NoteProgress(const Vec3& chaserPosition);
    void Press(HeadlessSession& session, const std::string& name, bool tap);
    void Release(HeadlessSession& session);
    void ForgetScene();

    std::optional<Held> held;
    const Scene* scene = nullptr;
    std::unique_ptr<ChaseGrid> grid;
    int32_t heldDirection = -1;
    Vec3 lastPosition;
    int32_t framesWithoutProgress = 0;
    int32_t carefulFrames = 0;  // frames left of exact lining up after getting stuck
    int32_t speedUpTaps = 0;
    int32_t slowDownTaps = 0;
};

}  // namespace cornered
