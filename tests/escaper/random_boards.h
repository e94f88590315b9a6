// Seeded random boards for comparing the fast map engine with the per-pair searches:
// obstacle boxes of random sizes (some exactly touching test boxes, some above them),
// several exits (on the grid, between grid positions, off the board or blocked), a random
// start and scale, and a spread of closeness and safe distances.
#pragma once

#include <cstdint>

#include "tests/escaper/escaper_test_scene.h"

namespace cornered::testing {

enum class BoardKind {
    // Walls leave a window of at most 8 x 8 positions free: few enough for the full
    // per-pair computation.
    Small,
    // The whole board with scattered boxes and walls with gaps.
    Big,
    // The whole board, crowded with boxes: a few hundred free positions.
    Crowded,
};

TestBoard RandomBoard(uint32_t seed, BoardKind kind);

}  // namespace cornered::testing
