#include "menus/main_menu_escaper_script.h"

#include <deque>
#include <unordered_map>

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
    moves = DemoChase::BuildMoves(resolutionFactor);
    PopulateAllPositions();
    UpdateForbiddenPositions();
    if (character != nullptr) Utils::UpdateAnimator(*character, true, false, false, false);
}

void MainMenuEscaperScript::Update() {
    if (stop || chaser == nullptr) return;
    Owner().SetPosition(GetNewPosition(chaser->Position(), Owner().Position()));
    UpdateBlueGlow();
    if (character == nullptr) return;
    Utils::UpdateAnimator(*character, false, true, false, false);
    Utils::UpdateCharacterOrientation(*character, bestMove, moves);
}

void MainMenuEscaperScript::Reset(const Vec3& position, float newSpeed) {
    Owner().SetPosition(position);
    stop = false;
    speed = newSpeed;
    bestMove = Vec3{};
    nextPositionToReach = Vec3{};
    UpdateBlueGlow();
}

void MainMenuEscaperScript::Stop(bool win) {
    stop = true;
    if (character != nullptr) Utils::UpdateAnimator(*character, false, false, win, !win);
}

void MainMenuEscaperScript::UpdateBlueGlow() {
    if (blueGlowDisc == nullptr) return;
    const Vec3 position = Owner().Position();
    blueGlowDisc->SetPosition({position.x, DemoChase::GLOW_DISC_Y, position.z});
}

Vec3 MainMenuEscaperScript::GetNewPosition(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    if (DemoChase::IsZeroMove(bestMove)) {
        bestMove = GetBestMove(chaserPosition, escaperPosition);
        nextPositionToReach = escaperPosition + bestMove;
    }
    const float step = speed * GetEngine().GetClock().FrameTime();
    return DemoChase::AdvanceAlongMove(escaperPosition, step, moves, bestMove, nextPositionToReach);
}

Vec3 MainMenuEscaperScript::GetBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    bestMove = Vec3{};
    UpdateBestMove(chaserPosition, escaperPosition);
    if (!DemoChase::IsZeroMove(bestMove)) return bestMove;
    // No way to the exit that keeps clear of the chaser: step as far from it as one move goes.
    float farthest = 0.0f;
    for (const Vec3& move : moves) {
        const Vec3 target = escaperPosition + move;
        if (!DemoChase::IsFree(Utils::GetString(target), allPositionStrings, forbiddenPositions)) continue;
        const float distance = Utils::GetDistance(target, chaserPosition);
        if (distance > farthest) {
            farthest = distance;
            bestMove = move;
        }
    }
    return bestMove;
}

void MainMenuEscaperScript::UpdateBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    if (Utils::GetDistance(escaperPosition, destination) < closenessDistance ||
        Utils::GetDistance(chaserPosition, escaperPosition) < closenessDistance) {
        bestMove = Vec3{};
        return;
    }
    std::deque<Vec3> queue{escaperPosition};
    std::unordered_set<std::string> visited;
    std::unordered_map<std::string, Vec3> parent;
    std::unordered_map<std::string, Vec3> moveTo;
    const std::string escaperText = Utils::GetString(escaperPosition);
    while (!queue.empty()) {
        const Vec3 position = queue.front();
        queue.pop_front();
        if (!visited.insert(Utils::GetString(position)).second) continue;
        for (const Vec3& move : moves) {
            const Vec3 next = position + move;
            const std::string text = Utils::GetString(next);
            // Positions near the chaser are not entered; the escaper's own is never tested.
            if (!DemoChase::IsFree(text, allPositionStrings, forbiddenPositions) || visited.count(text) != 0 ||
                Utils::GetDistance(next, chaserPosition) < chaserSafeDistance) {
                continue;
            }
            parent.emplace(text, position);
            moveTo.emplace(text, move);
            if (Utils::GetDistance(next, destination) < closenessDistance) {
                std::string current = text;
                std::string parentText = Utils::GetString(parent.at(current));
                while (parentText != escaperText) {
                    current = parentText;
                    parentText = Utils::GetString(parent.at(current));
                }
                bestMove = moveTo.at(current);
                return;
            }
            queue.push_back(next);
        }
    }
}

void MainMenuEscaperScript::PopulateAllPositions() {
    DemoChase::PopulateAllPositions(resolutionFactor, allPositions, allPositionStrings);
}

void MainMenuEscaperScript::UpdateForbiddenPositions() {
    DemoChase::LogObstaclesWithoutCollider(obstacles, Owner().Name());
    forbiddenPositions =
        DemoChase::ForbiddenPositions(allPositions, [this](const Vec3& position) { return IsRunningIntoObstacle(position); });
}

bool MainMenuEscaperScript::IsRunningIntoObstacle(const Vec3& position) const {
    return DemoChase::IsRunningIntoObstacle(position, Owner().LocalScale(), obstacles);
}

}  // namespace cornered
