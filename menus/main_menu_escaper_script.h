// The fleeing character of the demo chase behind the main menu. It runs for a fixed exit
// along a breadth-first path that keeps clear of the chaser, and steps away from the chaser
// when there is no such path. The demo chaser places it (Reset), halts it (Stop) and reads
// its position; it decides nothing about the end of a chase.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/board_model.h"
#include "menus/demo_chase_common.h"
#include "platform/component.h"
#include "platform/random.h"
#include "platform/vec3.h"

namespace cornered {

class SceneObject;

class MainMenuEscaperScript : public ClonableComponent<MainMenuEscaperScript, Behaviour> {
public:
    // Scene wiring.
    SceneObject* chaser = nullptr;
    std::vector<SceneObject*> obstacles;
    std::vector<SceneObject*> characters;
    SceneObject* blueGlowDisc = nullptr;

    void Start() override;
    void Update() override;

    // Places the escaper and makes it ready to run.
    void Reset(const Vec3& position, float speed);
    // Halts the escaper in its end pose: "win" when `win`, else "lose".
    void Stop(bool win);
    void UpdateBlueGlow();

    // Read by tests.
    bool IsStopped() const { return stop; }
    float Speed() const { return speed; }
    SceneObject* Character() const { return character; }

private:
    Vec3 GetNewPosition(const Vec3& chaserPosition, const Vec3& escaperPosition);
    Vec3 GetBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition);
    void UpdateBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition);

    SceneObject* character = nullptr;
    const Vec3 destination = DemoChase::EXIT;
    Vec3 bestMove;
    Vec3 nextPositionToReach;
    BoardModel board;
    float speed = 0.0f;
    const int32_t resolutionFactor = 5;
    const float closenessDistance = 5.0f;
    const float chaserSafeDistance = 30.0f;
    bool stop = false;
    std::optional<Random> random;
};

}  // namespace cornered
