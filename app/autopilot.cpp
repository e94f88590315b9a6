#include "app/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <unordered_set>
#include <vector>

#include "app/chase_grid.h"
#include "board/constants.h"
#include "board/match_controller.h"
#include "board/utils.h"
#include "chaser/chaser_script.h"
#include "escaper/escaper_script.h"
#include "platform/box_collider.h"
#include "platform/headless/headless_session.h"
#include "platform/scene.h"
#include "platform/widgets/widgets.h"
#include "scenes/chase_scene_names.h"

namespace cornered {
namespace {

using Names = ChaseSceneNames;

constexpr float STEP = static_cast<float>(Constants::RESOLUTION_FACTOR);
// How far from a grid node the chaser may be and count as on it. The narrowest corridors
// leave its box far more room; never below one frame's glide, or lining up could overshoot
// back and forth.
constexpr float LINE_UP_TOLERANCE = 0.3f;
constexpr float MIN_TOLERANCE_IN_FRAME_STEPS = 1.0f;
constexpr float CAREFUL_TOLERANCE_IN_FRAME_STEPS = 0.55f;
constexpr int32_t STUCK_AFTER_FRAMES = 6;
constexpr int32_t CAREFUL_FOR_FRAMES = 90;
constexpr int32_t MAX_ROUTE_STEPS = 80;
// A boost is worth its two lost frames when the target is at least this many steps away.
constexpr int32_t SPEED_UP_MIN_STEPS = 4;
// A chosen target is kept for a few decisions (one at each grid node reached), so the chaser
// does not turn back and forth between two plans that each move the escaper's route.
constexpr int32_t MIN_COMMIT_DECISIONS = 2;
constexpr int32_t MAX_COMMIT_DECISIONS = 5;
// The escapers are slowed when one of them is this few steps from getting away.
constexpr int32_t SLOW_DOWN_ESCAPE_STEPS = 8;

constexpr std::array<Vec3, 4> UNIT_MOVES = {Vec3{-1.0f, 0.0f, 0.0f}, Vec3{1.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, -1.0f},
                                            Vec3{0.0f, 0.0f, 1.0f}};

// Button names by move index: left, right, down, up.
constexpr std::array<const char*, 4> BLOCK_BUTTONS = {Names::LEFT_BUTTON, Names::RIGHT_BUTTON, Names::DOWN_BUTTON,
                                                      Names::UP_BUTTON};
constexpr std::array<const char*, 4> SPLIT_BUTTONS = {Names::SPLIT_LEFT_BUTTON, Names::SPLIT_RIGHT_BUTTON,
                                                      Names::SPLIT_DOWN_BUTTON, Names::SPLIT_UP_BUTTON};

const std::array<const char*, 4>& DirectionButtons(const Scene& scene) {
    const int32_t layout = scene.GetEngine().Settings().GetInt(Constants::NAVIGATION_CONTROLS, Constants::SPLIT);
    return layout == Constants::SPLIT ? SPLIT_BUTTONS : BLOCK_BUTTONS;
}

Button* ActiveButton(const Scene& scene, const char* name) {
    SceneObject* object = scene.Find(name);
    return object != nullptr ? object->GetComponent<Button>() : nullptr;
}

bool CanTap(const Scene& scene, const char* name) {
    const Button* button = ActiveButton(scene, name);
    return button != nullptr && button->interactable;
}

// The direction (move index) to go towards a point, or -1 when it is within the tolerance on
// both axes. Off on both axes, the chaser first lines up on the nearer one: gliding along a
// line it is off by more than the tolerance could catch a corner.
int DirectionTowards(float dx, float dz, float tolerance) {
    const bool offX = std::fabs(dx) > tolerance;
    const bool offZ = std::fabs(dz) > tolerance;
    if (!offX && !offZ) return -1;
    const bool alongX = offX && (!offZ || std::fabs(dx) <= std::fabs(dz));
    if (alongX) return dx < 0.0f ? 0 : 1;
    return dz < 0.0f ? 2 : 3;
}

// The escaper's planned way out with the chaser standing where it is: the best-move map
// followed from the escaper's position, up to the position from which it gets away.
struct Route {
    std::vector<Vec3> positions;
    bool reachesExit = false;
};

bool GetsAwayFrom(const EscaperScript& escaper, const Vec3& position) {
    if (Utils::RoundToEven(position.x) < Constants::MIN_X_BOUNDARY ||
        Utils::RoundToEven(position.z) < Constants::MIN_Z_BOUNDARY) {
        return true;
    }
    return std::any_of(escaper.destinations.begin(), escaper.destinations.end(),
                       [&](const Vec3& exit) { return escaper.IsGivenMovesAway(position, exit, 1); });
}

Route PredictRoute(const EscaperScript& escaper, const Vec3& escaperPosition, const Vec3& chaserPosition) {
    Route route;
    const Vec3 chaser = escaper.GetValidRoundedPosition(chaserPosition);
    Vec3 current = escaper.GetValidRoundedPosition(escaperPosition);
    const SharedBestMoveMap map = escaper.GetBestMoveMap();
    const std::string zero = Utils::GetString(Vec3{});
    std::unordered_set<std::string> seen{Utils::GetString(current)};
    route.positions.push_back(current);
    for (int32_t i = 0; i < MAX_ROUTE_STEPS; ++i) {
        if (GetsAwayFrom(escaper, current)) {
            route.reachesExit = true;
            break;
        }
        if (!map) break;
        const auto entry = map->find(EscaperScript::GetBestMoveMapKey(chaser, current));
        if (entry == map->end() || Utils::GetString(entry->second) == zero) break;
        current = Utils::GetRoundedPosition(current + entry->second, Constants::RESOLUTION_FACTOR);
        if (!seen.insert(Utils::GetString(current)).second) break;
        route.positions.push_back(current);
    }
    return route;
}

std::vector<Aabb> ObstacleBoxes(const ChaserScript& chaser) {
    std::vector<Aabb> boxes;
    for (const SceneObject* obstacle : chaser.obstacles) {
        if (obstacle == nullptr || !obstacle->ActiveSelf()) continue;
        if (const auto* collider = obstacle->GetComponent<BoxCollider>()) boxes.push_back(collider->WorldBounds());
    }
    return boxes;
}

}  // namespace

struct Autopilot::Target {
    const char* escaperName = "";
    int32_t node = ChaseGrid::NONE;
    int32_t steps = 0;       // the chaser's steps to the node
    bool isEscaper = false;  // the node is where the escaper stands, not ahead of it
    Vec3 escaperPosition;
    float escapeSeconds = std::numeric_limits<float>::max();
    int32_t escapeSteps = std::numeric_limits<int32_t>::max();
    bool interceptable = false;
};

Autopilot::Autopilot(std::optional<uint64_t> seed) : random(seed ? *seed : std::random_device{}()) {}
Autopilot::~Autopilot() = default;

void Autopilot::Step(HeadlessSession& session) {
    Scene* current = session.GetEngine().CurrentScene();
    if (current == nullptr) {
        session.RunFrames(1);
        return;
    }
    // A new scene may reuse the old one's memory; one of the same name is the same board.
    if (current != scene || current->Name() != sceneName) ForgetScene();
    scene = current;
    sceneName = current->Name();
    if (held && held->tap) {
        Release(session);  // completes the click of an aid
        return;
    }
    if (held) {
        // A scene load forgets the finger; so does a button hidden under it.
        const Button* button = ActiveButton(*current, held->name.c_str());
        if (button == nullptr || !button->IsPressed()) {
            Release(session);
            return;
        }
    }
    const Decision decision = Decide(*current);
    if (StillReacting(decision)) {
        session.RunFrames(1);
        return;
    }
    if (held && (decision.kind != Decision::Kind::Hold || decision.button != held->name)) {
        Release(session);
        return;
    }
    switch (decision.kind) {
        case Decision::Kind::Hold:
            if (held) {
                session.RunFrames(1);
            } else {
                Press(session, decision.button, false);
            }
            return;
        case Decision::Kind::Tap:
            Press(session, decision.button, true);
            return;
        case Decision::Kind::Nothing:
            break;
    }
    session.RunFrames(1);
}

bool Autopilot::StillReacting(const Decision& decision) {
    const bool keepsOn = held ? decision.kind == Decision::Kind::Hold && decision.button == held->name
                              : decision.kind == Decision::Kind::Nothing;
    if (keepsOn) {
        reacting = false;
        return false;
    }
    // The delay runs from the first frame it wants a change; what it then does is what it
    // wants in the frame the delay ends.
    if (!reacting) {
        reacting = true;
        reactionFramesLeft = random.Range(0, MAX_REACTION_FRAMES + 1);
    }
    if (reactionFramesLeft > 0) {
        --reactionFramesLeft;
        return true;
    }
    reacting = false;
    return false;
}

void Autopilot::LiftFinger(HeadlessSession& session) {
    if (held) Release(session);
}

void Autopilot::Press(HeadlessSession& session, const std::string& name, bool tap) {
    const Vec2 point = session.ScreenCenterOf(name);
    held = Held{name, point, tap};
    session.TouchScreen(TouchPhase::Began, point.x, point.y);
}

void Autopilot::Release(HeadlessSession& session) {
    const Vec2 point = held->point;
    held.reset();
    heldDirection = -1;
    session.TouchScreen(TouchPhase::Ended, point.x, point.y);
}

void Autopilot::ForgetScene() {
    grid.reset();
    waypoint = ChaseGrid::NONE;
    committedDecisions = 0;
    heldDirection = -1;
    framesWithoutProgress = 0;
    carefulFrames = 0;
}

Autopilot::Decision Autopilot::Decide(Scene& currentScene) {
    if (MatchStatusIn(&currentScene) != GAME_IN_PLAY) return {};
    if (FindMatchController(currentScene)->IsNavigationControlsEducationMode()) return DecideTutorial(currentScene);
    return DecidePursuit(currentScene);
}

Autopilot::Decision Autopilot::DecideTutorial(Scene& currentScene) const {
    // The tutorial makes exactly one direction button interactable at each step.
    const char* only = nullptr;
    for (const char* name : DirectionButtons(currentScene)) {
        const Button* button = ActiveButton(currentScene, name);
        if (button == nullptr || !button->interactable) continue;
        if (only != nullptr) return {};
        only = name;
    }
    if (only == nullptr) return {};
    return {Decision::Kind::Hold, only};
}

Autopilot::Decision Autopilot::DecidePursuit(Scene& currentScene) {
    SceneObject* chaserObject = currentScene.Find(Names::CHASER);
    const auto* chaser = chaserObject != nullptr ? chaserObject->GetComponent<ChaserScript>() : nullptr;
    if (chaser == nullptr) return {};
    if (!grid) grid = std::make_unique<ChaseGrid>(ObstacleBoxes(*chaser), chaserObject->LossyScale());

    NoteProgress(chaserObject->Position());
    const float chaserSpeed = std::max(chaser->speed * chaser->SpeedMultiplier(), 0.1f);
    const float frameStep = chaserSpeed * currentScene.GetEngine().GetClock().FrameTime();
    const auto& buttons = DirectionButtons(currentScene);
    // Lifting the finger off a direction button clicks it, which glides the chaser one frame
    // further; steering from that point keeps every stop and turn on the grid.
    const Vec3 position = chaserObject->Position() + HeldGlide(buttons, frameStep);
    // Within one frame's glide of a grid line counts as on it: lifting the finger still
    // glides one frame further (the click of the button).
    const float tolerance = carefulFrames > 0 ? std::max(CAREFUL_TOLERANCE_IN_FRAME_STEPS * frameStep, 0.02f)
                                              : std::max(LINE_UP_TOLERANCE, MIN_TOLERANCE_IN_FRAME_STEPS * frameStep);
    if (waypoint != ChaseGrid::NONE) {
        const Vec3 goal = ChaseGrid::PositionOf(waypoint);
        const int direction = DirectionTowards(goal.x - position.x, goal.z - position.z, tolerance);
        if (direction >= 0) {
            heldDirection = direction;
            return {Decision::Kind::Hold, buttons[static_cast<size_t>(direction)]};
        }
    }
    int32_t from = waypoint;
    waypoint = ChaseGrid::NONE;
    if (!grid->IsFree(from)) from = ChaseGrid::NodeAt(position);
    if (!grid->IsFree(from)) from = grid->NearestFreeNode(position);
    if (from == ChaseGrid::NONE) return {};
    const GridSearch search = grid->SearchFrom(from);
    const std::optional<Target> target =
        KeepToThePlan(currentScene, ChooseTarget(currentScene, position, search, chaserSpeed), search);
    if (!target) return {};

    // The aids: a slow-down when an escaper is about to get away, else a boost for a long run.
    if (target->steps > 1) {
        if (target->escapeSteps <= SLOW_DOWN_ESCAPE_STEPS && CanTap(currentScene, Names::SLOW_DOWN_BUTTON)) {
            ++slowDownTaps;
            return {Decision::Kind::Tap, Names::SLOW_DOWN_BUTTON};
        }
        if (target->steps >= SPEED_UP_MIN_STEPS && CanTap(currentScene, Names::SPEED_UP_BUTTON)) {
            ++speedUpTaps;
            return {Decision::Kind::Tap, Names::SPEED_UP_BUTTON};
        }
    }

    const int direction = PlanStep(position, *target, search, from, tolerance);
    if (direction < 0) return {};
    heldDirection = direction;
    return {Decision::Kind::Hold, buttons[static_cast<size_t>(direction)]};
}

Vec3 Autopilot::HeldGlide(const std::array<const char*, 4>& buttons, float frameStep) const {
    if (!held || held->tap) return {};
    for (size_t direction = 0; direction < buttons.size(); ++direction) {
        if (held->name == buttons[direction]) return UNIT_MOVES[direction] * frameStep;
    }
    return {};
}

std::optional<Autopilot::Target> Autopilot::ChooseTarget(Scene& currentScene, const Vec3& chaserPosition,
                                                         const GridSearch& search, float chaserSpeed) const {
    std::optional<Target> best;
    for (const char* name : {Names::ESCAPER, Names::SECOND_ESCAPER}) {
        SceneObject* escaperObject = currentScene.Find(name);
        const auto* escaper = escaperObject != nullptr ? escaperObject->GetComponent<EscaperScript>() : nullptr;
        if (escaper == nullptr) continue;
        const Route route = PredictRoute(*escaper, escaperObject->Position(), chaserPosition);
        // An escaper's speed counts grid steps per second.
        const float escaperSpeed = std::max(escaper->speed * STEP, 0.1f);
        Target target;
        target.escaperName = name;
        target.escaperPosition = escaperObject->Position();
        if (route.reachesExit) {
            target.escapeSteps = static_cast<int32_t>(route.positions.size() - 1);
            target.escapeSeconds = static_cast<float>(target.escapeSteps) * STEP / escaperSpeed;
        }
        // The chaser must be one step from the escaper before the escaper gets there; the
        // position from which it gets away is too late.
        const size_t last = route.reachesExit ? route.positions.size() - 1 : route.positions.size();
        for (size_t i = 0; i < last && !target.interceptable; ++i) {
            const int32_t node = ChaseGrid::NodeAt(route.positions[i]);
            if (node == ChaseGrid::NONE || search.steps[static_cast<size_t>(node)] == ChaseGrid::UNREACHED) continue;
            const int32_t steps = search.steps[static_cast<size_t>(node)];
            const float chaserSeconds = static_cast<float>(std::max(steps - 1, 0)) * STEP / chaserSpeed;
            if (chaserSeconds <= static_cast<float>(i) * STEP / escaperSpeed) {
                target.node = node;
                target.steps = steps;
                target.isEscaper = i == 0;
                target.interceptable = true;
            }
        }
        if (!target.interceptable) {
            // Too late to cut it off: head for where it would get away, hoping to turn it.
            const int32_t node = ChaseGrid::NodeAt(route.positions.back());
            const bool reached =
                node != ChaseGrid::NONE && search.steps[static_cast<size_t>(node)] != ChaseGrid::UNREACHED;
            target.node = reached ? node : ChaseGrid::NodeAt(route.positions.front());
            target.isEscaper = !reached || route.positions.size() == 1;
            if (target.node == ChaseGrid::NONE ||
                search.steps[static_cast<size_t>(target.node)] == ChaseGrid::UNREACHED)
                continue;
            target.steps = search.steps[static_cast<size_t>(target.node)];
        }
        const bool better = !best || (target.interceptable && !best->interceptable) ||
                            (target.interceptable == best->interceptable &&
                             (target.escapeSeconds < best->escapeSeconds ||
                              (target.escapeSeconds == best->escapeSeconds && target.steps < best->steps)));
        if (better) best = target;
    }
    return best;
}

std::optional<Autopilot::Target> Autopilot::KeepToThePlan(Scene& currentScene, std::optional<Target> fresh,
                                                          const GridSearch& search) {
    auto commit = [this](const Target& target) {
        committedEscaper = target.escaperName;
        committedNode = target.node;
        committedDirect = target.isEscaper;
        committedDecisions = random.Range(MIN_COMMIT_DECISIONS, MAX_COMMIT_DECISIONS + 1);
    };
    if (!fresh) {
        committedDecisions = 0;
        return fresh;
    }
    // A catch one step away beats any plan.
    if (committedDecisions <= 0 || (fresh->isEscaper && fresh->steps <= 2)) {
        commit(*fresh);
        return fresh;
    }
    --committedDecisions;
    const SceneObject* escaper = currentScene.Find(committedEscaper);
    const int32_t node = escaper == nullptr ? ChaseGrid::NONE
                         : committedDirect  ? ChaseGrid::NodeAt(escaper->Position())
                                            : committedNode;
    const bool reachable = node != ChaseGrid::NONE && search.steps[static_cast<size_t>(node)] != ChaseGrid::UNREACHED;
    if (!reachable || (!committedDirect && search.steps[static_cast<size_t>(node)] == 0)) {
        commit(*fresh);
        return fresh;
    }
    Target kept = *fresh;
    kept.escaperName = escaper->Name().c_str();
    kept.node = node;
    kept.steps = search.steps[static_cast<size_t>(node)];
    kept.isEscaper = committedDirect;
    kept.escaperPosition = escaper->Position();
    return kept;
}

int Autopilot::PlanStep(const Vec3& chaserPosition, const Target& target, const GridSearch& search, int32_t from,
                        float tolerance) {
    const Vec3 here = ChaseGrid::PositionOf(from);
    // Off the grid (the start of play, after getting stuck): onto the node first.
    if (DirectionTowards(here.x - chaserPosition.x, here.z - chaserPosition.z, tolerance) >= 0) {
        waypoint = from;
        return DirectionTowards(here.x - chaserPosition.x, here.z - chaserPosition.z, tolerance);
    }
    const std::vector<int32_t> path = ChaseGrid::PathTo(search, target.node);
    if (path.size() >= 2) {
        waypoint = path[1];
        const Vec3 next = ChaseGrid::PositionOf(waypoint);
        return DirectionTowards(next.x - chaserPosition.x, next.z - chaserPosition.z, tolerance);
    }
    // At the target's node: run at an escaper standing there, or wait for it on the spot.
    if (!target.isEscaper) return -1;
    return DirectionTowards(target.escaperPosition.x - chaserPosition.x, target.escaperPosition.z - chaserPosition.z,
                            tolerance);
}

void Autopilot::NoteProgress(const Vec3& chaserPosition) {
    if (carefulFrames > 0) --carefulFrames;
    const bool moved =
        std::fabs(chaserPosition.x - lastPosition.x) + std::fabs(chaserPosition.z - lastPosition.z) > 1e-4f;
    lastPosition = chaserPosition;
    if (moved || heldDirection < 0) {
        framesWithoutProgress = 0;
        return;
    }
    // Held against something: plan afresh and line up exactly with the grid for a while.
    if (++framesWithoutProgress >= STUCK_AFTER_FRAMES) {
        framesWithoutProgress = 0;
        carefulFrames = CAREFUL_FOR_FRAMES;
        waypoint = ChaseGrid::NONE;
    }
}

}  // namespace cornered
