// The pictures of a board layout: the board alone (for the play report), and the board with
// the escaper's best moves against one chaser position, read from a map builder's maps.
#pragma once

#include <string>

#include "design/board_picture.h"
#include "escaper/board_layout.h"
#include "platform/vec3.h"

namespace cornered {

class BoardMaps;

// Obstacles, blocked positions, exits and starts; every free position as Free.
BoardPicture LayoutPicture(const BoardLayout& layout, std::string title);

// The layout's maps (their distance maps and the best moves of `chaser` filled, see
// LayoutMapBuilder::ComputeWithoutFiles) give the moves, the distances to the exits, the
// pockets and the cells the chaser reaches before the escapers from their starts.
BoardPicture BestMovePicture(const BoardLayout& layout, const BoardMaps& maps, const Vec3& chaser, std::string title);

}  // namespace cornered
