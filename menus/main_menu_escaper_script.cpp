/*
 * Moves the fleeing character of the menu demo a frame's distance at a time. Update hands the
 * chaser's and its own position to GetNewPosition, which passes the shared walking helper a
 * callback to GetBestMove; that looks for a path to the exit first and falls back on plain
 * distance. bestMove and nextPositionToReach carry the current step from frame to frame, over the
 * board that Start builds.
 */
#include "menus/main_menu_escaper_script.h"

#include "board/constants.h"
#include "menus/demo_chase_common.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace cornered {

void MainMenuEscaperScript::Start() {
    random.emplace(GetEngine().NewRandom());
    character = DemoChase::ShowStoredCharacter(GetEngine().Settings(), Constants::ESCAPER_CHARACTER_INDEX, characters,
                                               *random, Owner().Name());
    bestMove = Vec3{};
    nextPositionToReach = Vec3{};
    board = DemoChase::BuildBoard(resolutionFactor, Owner().LocalScale(), obstacles, Owner().Name());
    if (character != nullptr) Utils::UpdateAnimator(*character, true, false, false, false);
}

void MainMenuEscaperScript::Update() {
    // Once stopped, the frame ends before ShowRunning, so the end pose set by Stop is not replaced
    // by the running one.
    if (stop || chaser == nullptr) return;
    Owner().SetPosition(GetNewPosition(chaser->Position(), Owner().Position()));
    UpdateBlueGlow();
    DemoChase::ShowRunning(character, bestMove, board.Moves());
}

void MainMenuEscaperScript::Reset(const Vec3& position, float newSpeed) {
    Owner().SetPosition(position);
    stop = false;
    speed = newSpeed;
    // A step left from the last chase would start from the wrong place after the jump to the new
    // position.
    bestMove = Vec3{};
    nextPositionToReach = Vec3{};
    UpdateBlueGlow();
}

void MainMenuEscaperScript::Stop(bool win) {
    stop = true;
    if (character != nullptr) Utils::UpdateAnimator(*character, false, false, win, !win);
}

void MainMenuEscaperScript::UpdateBlueGlow() { DemoChase::PlaceGlowDisc(blueGlowDisc, Owner().Position()); }

Vec3 MainMenuEscaperScript::GetNewPosition(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    return DemoChase::WalkOneFrame(escaperPosition, speed * GetEngine().GetClock().FrameTime(), board.Moves(), bestMove,
                                   nextPositionToReach, [&] { return GetBestMove(chaserPosition, escaperPosition); });
}

Vec3 MainMenuEscaperScript::GetBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    // UpdateBestMove leaves bestMove alone when it finds no path, so an old move left here would
    // pass for a new result.
    bestMove = Vec3{};
    UpdateBestMove(chaserPosition, escaperPosition);
    if (!DemoChase::IsZeroMove(bestMove)) return bestMove;
    // No way to the exit that keeps clear of the chaser: step as far from it as one move goes.
    float farthest = 0.0f;
    for (const Vec3& move : board.Moves()) {
        const Vec3 target = escaperPosition + move;
        if (!board.IsFree(Utils::GetString(target))) continue;
        const float distance = Utils::GetDistance(target, chaserPosition);
        // The first of several equally far moves wins: distances 40, 50, 50 pick the second move.
        // With no free neighbour bestMove stays zero.
        if (distance > farthest) {
            farthest = distance;
            bestMove = move;
        }
    }
    return bestMove;
}

// With the distances set in the header, a position 29 from the chaser is closed to the search and
// one at 30 is open; the goal is any position less than 5 from the exit.
void MainMenuEscaperScript::UpdateBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    if (Utils::GetDistance(escaperPosition, destination) < closenessDistance ||
        Utils::GetDistance(chaserPosition, escaperPosition) < closenessDistance) {
        bestMove = Vec3{};
        return;
    }
    // Positions near the chaser are not entered; the escaper's own is never tested. No path is shown.
    const std::optional<DemoChase::Path> path = DemoChase::FindPath(
        escaperPosition, board,
        [&](const Vec3& position) { return Utils::GetDistance(position, chaserPosition) >= chaserSafeDistance; },
        [&](const Vec3& position) { return Utils::GetDistance(position, destination) < closenessDistance; });
    if (path) bestMove = path->firstMove;
}

}  // namespace cornered
