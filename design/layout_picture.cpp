/*
 * Turns a board layout into the data of a picture, without drawing anything. LayoutPicture walks
 * the grid and tests each position against the obstacles; BestMovePicture starts from that result
 * and then overwrites each cell with what the already filled maps say about it. The maps are keyed
 * by position texts, so positions pass through Utils::GetString before a look-up.
 */
#include "design/layout_picture.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>

#include "board/constants.h"
#include "board/utils.h"
#include "escaper/board_maps.h"

namespace cornered {
namespace {

constexpr int32_t STEP = Constants::RESOLUTION_FACTOR;

Vec3 BoardPosition(int32_t x, int32_t z) { return {static_cast<float>(x), Constants::MIN_Y, static_cast<float>(z)}; }

// The running distance in world units between two free positions; none when no path joins
// them. A position is at distance 0 from itself.
std::optional<int32_t> RunningDistance(const BoardMaps& maps, const std::string& from, const std::string& to) {
    // Answered before the look-up, so the result does not depend on the map holding a pair of
    // equal positions. An exit's own cell gets 0 steps this way.
    if (from == to) return 0;
    const DistanceMap& distances = maps.Distances();
    const auto found = distances.find(from + Constants::COLON + to);
    if (found == distances.end()) return std::nullopt;
    return found->second;
}

}  // namespace

BoardPicture LayoutPicture(const BoardLayout& layout, std::string title) {
    BoardPicture picture;
    picture.title = std::move(title);
    picture.obstacles = layout.obstacles;
    picture.exits = layout.destinations;
    picture.escaperStarts = {layout.escaperStart, layout.secondEscaperStart};
    picture.chaserStart = layout.chaserStart;
    // Both ends belong to the board, hence <= in both loops. The cells come out with x as the
    // outer and z as the inner order.
    for (int32_t x = Constants::MIN_X; x <= Constants::MAX_X; x += STEP) {
        for (int32_t z = Constants::MIN_Z; z <= Constants::MAX_Z; z += STEP) {
            PictureCell cell;
            cell.x = x;
            cell.z = z;
            cell.kind = IsBlockedByObstacle(layout, BoardPosition(x, z)) ? CellKind::Blocked : CellKind::Free;
            picture.cells.push_back(cell);
        }
    }
    return picture;
}

BoardPicture BestMovePicture(const BoardLayout& layout, const BoardMaps& maps, const Vec3& chaser, std::string title) {
    BoardPicture picture = LayoutPicture(layout, std::move(title));
    picture.chaser = chaser;
    const std::string chaserText = Utils::GetString(chaser);
    // Dereferenced at once, so the best moves must exist before this call.
    const BestMoveMap& bestMoves = *maps.BestMoves();
    std::vector<std::string> exitTexts;
    for (const Vec3& exit : layout.destinations) exitTexts.push_back(Utils::GetString(exit));
    std::vector<std::string> startTexts;
    for (const Vec3& start : picture.escaperStarts) startTexts.push_back(Utils::GetString(start));
    const std::unordered_set<std::string>& forbidden = maps.Board().ForbiddenPositions();

    for (PictureCell& cell : picture.cells) {
        const std::string text = Utils::GetString(BoardPosition(cell.x, cell.z));
        // The maps' own board decides what is free; it agrees with the layout's test.
        if (forbidden.count(text) > 0) {
            cell.kind = CellKind::Blocked;
            continue;
        }
        cell.kind = CellKind::Free;
        for (const std::string& exit : exitTexts) {
            const std::optional<int32_t> distance = RunningDistance(maps, text, exit);
            // The first exit found supplies both sides of the minimum, later ones can only lower
            // it. Distances of 35 and 20 with a step of 5 give 7, then 4.
            if (distance) cell.exitSteps = std::min(cell.exitSteps.value_or(*distance / STEP), *distance / STEP);
        }
        if (!cell.exitSteps) cell.kind = CellKind::Pocket;

        const auto move = bestMoves.find(chaserText + Constants::COLON + text);
        if (move != bestMoves.end()) cell.moveIndex = Utils::GetMoveIndex(Utils::GetString(move->second));

        const std::optional<int32_t> chaserDistance = RunningDistance(maps, chaserText, text);
        // The maximum stands for "no escaper gets here", so a cell that only the chaser can reach
        // counts as the chaser's. A tie goes to the escapers: 20 against 25 is chaserFirst, 25
        // against 25 is not.
        int32_t escaperDistance = std::numeric_limits<int32_t>::max();
        for (const std::string& start : startTexts) {
            const std::optional<int32_t> distance = RunningDistance(maps, start, text);
            if (distance) escaperDistance = std::min(escaperDistance, *distance);
        }
        cell.chaserFirst = chaserDistance && *chaserDistance < escaperDistance;
    }
    return picture;
}

}  // namespace cornered
