// The board's maps: the distance and path searches, the best-move searches and the path
// lookup.
#include "escaper/board_maps.h"

#include <string>
#include <utility>

#include "board/grid_search.h"
#include "escaper/fast_maps.h"
#include "platform/log.h"

namespace cornered {
namespace {

// Lists the margins a best-move search tries, widest first, one grid step apart, while they exceed
// three times the closeness. With a safe distance of 30, a closeness of 5 and a step of 5,
// loopMargins gets 30, 25 and 20, and lastMargin is 15, because 15 > 15 fails. A safe distance
// already at or below the limit leaves loopMargins empty and becomes lastMargin unchanged.
MarginSchedule PlanMargins(float chaserSafeDistance, float closenessDistance, int32_t step) {
    MarginSchedule schedule;
    float margin = chaserSafeDistance;
    while (margin > 3.0f * closenessDistance) {
        schedule.loopMargins.push_back(margin);
        const float lowered = margin - static_cast<float>(step);
        // A float too large to register the step would keep this loop running forever: 1e9 minus 5
        // rounds back to 1e9. The stalled margin is then both the last entry of loopMargins and
        // lastMargin.
        if (!(lowered < margin)) {
            schedule.stalled = true;
            break;
        }
        margin = lowered;
    }
    schedule.lastMargin = margin;
    return schedule;
}

}  // namespace

BoardMaps::BoardMaps() = default;

BoardMaps::BoardMaps(BoardModel boardModel, MapRules mapRules, std::string owner)
    : board(std::move(boardModel)), rules(std::move(mapRules)), logName(std::move(owner)) {}

BoardMaps::~BoardMaps() = default;

// The best-move and path maps stay shared until a setter replaces one, so entries that either
// object adds show up in the other. Distances added later stay with the object that computed them.
std::shared_ptr<BoardMaps> BoardMaps::Copy() const {
    auto copy = std::make_shared<BoardMaps>(board, rules, logName);
    copy->mapSearch = mapSearch;
    copy->bestMoveMap = bestMoveMap;
    copy->distanceMap = distanceMap;
    copy->pathMap = pathMap;
    copy->marginWarningLogged = marginWarningLogged;
    copy->distanceMapComputed = distanceMapComputed;
    copy->distanceFillUnderway = distanceFillUnderway;
    copy->pathMapFileDue = pathMapFileDue;
    copy->curChaserPositionIndex = curChaserPositionIndex;
    return copy;
}

// An empty map stands in for null because the searches dereference bestMoveMap without checking
// it. Other holders of the previous map keep it.
void BoardMaps::SetBestMoves(SharedBestMoveMap map) {
    bestMoveMap = map ? std::move(map) : std::make_shared<BestMoveMap>();
}

void BoardMaps::SetPaths(SharedPathMap map) { pathMap = map ? std::move(map) : std::make_shared<PathMap>(); }

// Rebuilds the engine when the board's moves or step no longer match it, so a pointer from an
// earlier call may dangle after this one. An unusable engine is kept, which saves building it
// again on every call.
FastMaps* BoardMaps::FastBoard() {
    if (!fastMaps || !fastMaps->Matches(board.Moves(), board.Step())) {
        fastMaps =
            std::make_shared<FastMaps>(board.AllPositions(), board.AllPositionStrings(), board.ForbiddenPositions(),
                                       board.ValidPositions(), board.Moves(), board.Step());
    }
    return fastMaps->IsUsable() ? fastMaps.get() : nullptr;
}

FastMaps* BoardMaps::FastDistanceBoard() {
    // The one-search-per-source engine matches the per-pair searches only while the target
    // test lets nothing but the target itself through.
    const bool onlyTargetPasses =
        rules.closenessDistance > 0.0f && rules.closenessDistance <= static_cast<float>(board.Step());
    // The target test is a strict "less than". At a closeness equal to the step, a neighbour one
    // step away still fails it, while at 0 even the target itself would fail.
    return mapSearch == MapSearch::Fast && onlyTargetPasses ? FastBoard() : nullptr;
}

void BoardMaps::FillDistanceAndPathMaps() {
    if (FastMaps* fast = FastDistanceBoard()) {
        fast->FillDistanceAndPathMaps(distanceMap, *pathMap);
    } else {
        UpdateDistanceMapPerPair();
    }
}

// Visits each pair in both orders. Once the first order has stored both distance keys, the second
// returns at once; a pair with no route stores nothing and is searched twice.
void BoardMaps::UpdateDistanceMapPerPair() {
    for (const Vec3& first : board.ValidPositions()) {
        const std::string firstText = Utils::GetString(first);
        for (const Vec3& second : board.ValidPositions()) {
            if (firstText != Utils::GetString(second)) UpdateDistanceMap(first, second);
        }
    }
}

void BoardMaps::UpdateDistanceMap(const Vec3& pos1, const Vec3& pos2) {
    const std::string text1 = Utils::GetString(pos1);
    const std::string text2 = Utils::GetString(pos2);
    const std::string key = text1 + Constants::COLON + text2;
    const std::string reverseKey = text2 + Constants::COLON + text1;
    if (distanceMap.count(key)) return;

    const int32_t step = board.Step();
    std::optional<GridPath> found = FindGridPath(
        pos1, board.Moves(),
        [&](const Vec3& position, const Vec3& move) -> std::optional<Vec3> {
            const Vec3 next = Utils::GetRoundedPosition(position + move, step);
            if (!board.IsFree(Utils::GetString(next))) return std::nullopt;
            return next;
        },
        [&](const Vec3& position) { return Utils::GetDistance(position, pos2) < rules.closenessDistance; });
    if (!found) return;
    // The path includes its starting position, so the moves number one less than the positions: 4
    // positions at a step of 5 give 15. The distance is stored in both directions, the path only
    // from pos1 to pos2; GetPath reverses it when asked for the other way.
    const auto distance = static_cast<int32_t>(found->positions.size() - 1) * step;
    distanceMap[key] = distance;
    distanceMap[reverseKey] = distance;
    if (fastMaps) fastMaps->ForgetDistances();
    (*pathMap)[std::to_string(Utils::GetPositionIndex(pos1, step)) + Constants::COLON +
               std::to_string(Utils::GetPositionIndex(pos2, step))] = found->positions;
}

// The chaser comes first; swapping the arguments gives the key of a different situation.
std::string BoardMaps::BestMoveKey(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    return Utils::GetString(chaserPosition) + Constants::COLON + Utils::GetString(escaperPosition);
}

void BoardMaps::UpdateBestMoveMapForChaserPosition(const Vec3& chaserPos) {
    const MarginSchedule schedule = PlanMargins(rules.chaserSafeDistance, rules.closenessDistance, board.Step());
    if (schedule.stalled && !marginWarningLogged) {
        Log("Escaper '" + logName + "': chaser safe distance " + Utils::FloatToText(rules.chaserSafeDistance) +
            " cannot be lowered by the grid step; the margin stops there");
        marginWarningLogged = true;
    }
    // A board the engine cannot use, or a chaser position it has no node for, falls through to the
    // per-pair searches below.
    if (mapSearch == MapSearch::Fast) {
        if (FastMaps* fast = FastBoard()) {
            const int32_t chaserNode = fast->FindNode(chaserPos);
            if (chaserNode >= 0) {
                // Every chaser position adds about one entry per free position.
                const size_t positions = board.ValidPositions().size();
                if (bestMoveMap->empty()) bestMoveMap->reserve(positions * positions);
                // The query points at the rules and at the local schedule, so it must not outlive
                // this call.
                const BestMoveQuery query{&rules.destinations, rules.initialPosition, rules.closenessDistance,
                                          &schedule};
                fast->FillBestMoves(chaserNode, chaserPos, query, distanceMap, *bestMoveMap);
                return;
            }
        }
    }
    UpdateBestMoveMapForChaserPositionPerPair(chaserPos, schedule.loopMargins, schedule.lastMargin);
}

// Each escaper position keeps the move found at the widest margin that has a route. The escaper's
// start becomes a target only in the final round, at lastMargin. If that fails too, the position
// has no entry.
void BoardMaps::UpdateBestMoveMapForChaserPositionPerPair(const Vec3& chaserPos, const std::vector<float>& loopMargins,
                                                          float lastMargin) {
    for (const Vec3& escaperPosition : board.ValidPositions()) {
        const std::string key = BestMoveKey(chaserPos, escaperPosition);
        std::vector<Vec3> additionalDestinations;
        for (const float margin : loopMargins) {
            // Also skips positions that had an entry before this call, so existing moves are not
            // recomputed.
            if (bestMoveMap->count(key)) break;
            UpdateBestMove(chaserPos, escaperPosition, margin, additionalDestinations);
        }
        if (bestMoveMap->count(key)) continue;
        additionalDestinations.push_back(rules.initialPosition);
        UpdateBestMove(chaserPos, escaperPosition, lastMargin, additionalDestinations);
    }
}

void BoardMaps::UpdateBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition, float tempChaserSafeDistance,
                               const std::vector<Vec3>& additionalDestinations) {
    std::vector<Vec3> targets = rules.destinations;
    targets.insert(targets.end(), additionalDestinations.begin(), additionalDestinations.end());
    const float closeness = rules.closenessDistance;
    const auto isNearTarget = [&](const Vec3& position) {
        for (const Vec3& target : targets) {
            if (Utils::GetDistance(position, target) < closeness) return true;
        }
        return false;
    };
    const std::string key = BestMoveKey(chaserPosition, escaperPosition);
    // An escaper already caught or at a target gets a default Vec3 as its move, replacing any
    // earlier entry.
    if (Utils::GetDistance(escaperPosition, chaserPosition) < closeness || isNearTarget(escaperPosition)) {
        (*bestMoveMap)[key] = Vec3{};
        return;
    }

    const int32_t step = board.Step();
    const std::string chaserText = Utils::GetString(chaserPosition);
    const std::optional<GridPath> found = FindGridPath(
        escaperPosition, board.Moves(),
        [&](const Vec3& position, const Vec3& move) -> std::optional<Vec3> {
            const Vec3 next = Utils::GetRoundedPosition(position + move, step);
            const std::string nextText = Utils::GetString(next);
            if (!board.IsFree(nextText)) return std::nullopt;
            // A missing distance falls back to the straight line. That covers the chaser's own
            // position, which the per-pair fill never stores: its 0 is below any positive margin.
            // The distances must be filled before the best moves, or every check would use
            // straight lines.
            const auto running = distanceMap.find(nextText + Constants::COLON + chaserText);
            const float chaserDistance = running != distanceMap.end() ? static_cast<float>(running->second)
                                                                      : Utils::GetDistance(next, chaserPosition);
            // Only positions being entered are tested, not the starting one. At a margin of 30, an
            // escaper 25 away may still move, but only to a position at least 30 away.
            if (chaserDistance < tempChaserSafeDistance) return std::nullopt;
            return next;
        },
        isNearTarget);
    if (found) bestMoveMap->try_emplace(key, found->firstMove);
}

// Both points are first moved to valid board positions. Under the per-pair fill, two points that
// land on the same position yield nothing, since no path is stored from a position to itself.
std::optional<std::vector<Vec3>> BoardMaps::GetPath(const Vec3& position1, const Vec3& position2) const {
    const int32_t step = board.Step();
    const std::string first = std::to_string(Utils::GetPositionIndex(board.ValidRoundedPosition(position1), step));
    const std::string second = std::to_string(Utils::GetPositionIndex(board.ValidRoundedPosition(position2), step));
    const auto forward = pathMap->find(first + Constants::COLON + second);
    if (forward != pathMap->end()) return forward->second;
    const auto backward = pathMap->find(second + Constants::COLON + first);
    if (backward != pathMap->end()) return std::vector<Vec3>(backward->second.rbegin(), backward->second.rend());
    return std::nullopt;
}

}  // namespace cornered
