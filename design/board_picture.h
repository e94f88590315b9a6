// A board seen from above, as an SVG picture: the obstacles, the positions an escaper cannot
// stand on, the exits and the starts; optionally, for one chaser position, every free
// position's best move as an arrow (a dot for standing still) coloured by the escaper's
// distance to its nearest exit, and the cells the chaser reaches before any escaper; or, in
// the play report, how many escapers got away at each exit.
//
// The arrows carry their meaning as data, so a test can read the picture back:
//   <g class="move" data-escaper="X,Z" data-move="M">  (world units; M the move index 0..4)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "escaper/board_layout.h"
#include "platform/vec3.h"

namespace cornered {

enum class CellKind {
    Blocked,  // an escaper's test box touches an obstacle there
    Free,
    Pocket,  // free, but no path joins it to an exit
};

struct PictureCell {
    int32_t x = 0;  // world units, on the grid
    int32_t z = 0;
    CellKind kind = CellKind::Free;
    std::optional<int32_t> moveIndex;  // the planned move; none: the map has no entry
    std::optional<int32_t> exitSteps;  // grid steps to the nearest exit along the paths
    bool chaserFirst = false;          // the chaser gets there before any escaper could
};

struct BoardPicture {
    std::string title;
    std::vector<BoxObstacle> obstacles;
    std::vector<Vec3> exits;
    std::vector<Vec3> escaperStarts;  // the primary escaper's first
    Vec3 chaserStart;
    std::vector<PictureCell> cells;   // every board position
    std::optional<Vec3> chaser;       // the chaser the moves are planned against
    std::vector<int32_t> exitCounts;  // escapes at each exit; empty unless counted
};

// `cellSize` in pixels; a legend of the marks used is drawn below the board.
std::string DrawBoardSvg(const BoardPicture& picture, double cellSize);

}  // namespace cornered
