// The demo board of the main menu (resources/layouts/menu_board.json) serves the demo:
// every start record stands on a free position, the exit can be reached from each of them,
// and no shortest path on the board is longer than the chaser's 100 path-highlight slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string_view>

#include "board/constants.h"
#include "board/utils.h"
#include "escaper/board_layout.h"
#include "menus/demo_chase_common.h"
#include "menus/main_menu_chaser_script.h"
#include "scenes/main_menu_demo.h"
#include "scenes/main_menu_scene_builder.h"

namespace cornered::testing {
namespace {

// The distance between neighbouring positions. Indices run row by row, with rows along x and
// columns along z, and MovesFrom relies on this matching the numbering in Utils.
constexpr int32_t STEP = Constants::RESOLUTION_FACTOR;
// The + 1 counts both ends of the range: from 0 to 20 in steps of 5 there are five positions, not
// four.
constexpr int32_t COLUMNS = (Constants::MAX_Z - Constants::MIN_Z) / STEP + 1;
constexpr int32_t POSITIONS = ((Constants::MAX_X - Constants::MIN_X) / STEP + 1) * COLUMNS;

BoardLayout MenuBoard() {
    const BoardLayoutResult result = LoadBoardLayout(MainMenuBoardPath(CORNERED_SOURCE_RESOURCES));
    // ADD_FAILURE records the error and carries on, since a fatal assertion cannot be used in a
    // function that returns a value. The caller then gets an empty layout.
    if (!result.layout) ADD_FAILURE() << result.error;
    return result.layout.value_or(BoardLayout{});
}

// Shortest path lengths, in moves, from one position to every other (-1: unreachable).
std::vector<int> MovesFrom(const std::vector<bool>& free, int32_t from) {
    std::vector<int> moves(POSITIONS, -1);
    std::deque<int32_t> queue{from};
    moves[static_cast<size_t>(from)] = 0;
    // Breadth-first search: positions leave the queue in order of distance, so the first count
    // written to a position is its shortest and is never revised.
    while (!queue.empty()) {
        const int32_t index = queue.front();
        queue.pop_front();
        const int32_t row = index / COLUMNS;
        const int32_t column = index % COLUMNS;
        const int32_t neighbours[4][2] = {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
        for (const auto& [r, c] : neighbours) {
            // The column is checked before the index is formed, because column -1 of row 2 would
            // otherwise become the last column of row 1. The last comparison catches rows past the
            // end.
            if (r < 0 || c < 0 || c >= COLUMNS || r * COLUMNS + c >= POSITIONS) continue;
            const int32_t next = r * COLUMNS + c;
            // The -1 also marks a position as not yet visited, so each one is queued at most once.
            if (!free[static_cast<size_t>(next)] || moves[static_cast<size_t>(next)] >= 0) continue;
            moves[static_cast<size_t>(next)] = moves[static_cast<size_t>(index)] + 1;
            queue.push_back(next);
        }
    }
    return moves;
}

TEST(MenuBoard, IsAValidDemoBoard) {
    const BoardLayout board = MenuBoard();
    EXPECT_EQ(CheckMainMenuDemoLayout(board), "");
    EXPECT_FALSE(board.obstacles.empty());
}

TEST(MenuBoard, EveryStartRecordCanReachTheExit) {
    const BoardLayout board = MenuBoard();
    std::vector<bool> free(POSITIONS);
    for (int32_t i = 0; i < POSITIONS; ++i) {
        free[static_cast<size_t>(i)] = !IsBlockedByObstacle(board, Utils::GetVectorFromPositionIndex(i, STEP));
    }
    const int32_t exit = Utils::GetPositionIndex(DemoChase::EXIT, STEP);
    ASSERT_TRUE(free[static_cast<size_t>(exit)]);
    // One search from the exit serves all the records, because a move can be made in either
    // direction and the distance is the same both ways.
    const std::vector<int> fromExit = MovesFrom(free, exit);
    for (const char* record : MainMenuChaserScript::StartRecords()) {
        SCOPED_TRACE(record);
        const std::string_view text(record);
        const size_t chaserEnd = text.find(':');
        // Fields are separated by colons, the chaser first and the escaper third. In "A:B:C:D" the
        // second colon is at 3, so the escaper's text begins at 4 and ends before the next colon.
        const size_t escaperBegin = text.find(':', chaserEnd + 1) + 1;
        const Vec3 chaser = Utils::GetVector3(text.substr(0, chaserEnd));
        const Vec3 escaper = Utils::GetVector3(text.substr(escaperBegin, text.find(':', escaperBegin) - escaperBegin));
        for (const Vec3& start : {chaser, escaper}) {
            const int32_t index = Utils::GetPositionIndex(start, STEP);
            EXPECT_TRUE(free[static_cast<size_t>(index)]) << Utils::GetString(start);
            // Above 0 rules out two cases at once: -1, where the exit cannot be reached, and 0,
            // where the start is the exit itself.
            EXPECT_GT(fromExit[static_cast<size_t>(index)], 0) << Utils::GetString(start);
        }
    }
}

TEST(MenuBoard, EveryShortestPathFitsThePathHighlight) {
    const BoardLayout board = MenuBoard();
    std::vector<bool> free(POSITIONS);
    for (int32_t i = 0; i < POSITIONS; ++i) {
        free[static_cast<size_t>(i)] = !IsBlockedByObstacle(board, Utils::GetVectorFromPositionIndex(i, STEP));
    }
    int longest = 0;
    // Searches from every free position, so the result is the longest of all shortest paths.
    // Unreachable positions hold -1 and cannot raise the maximum, as the start itself counts 0.
    for (int32_t from = 0; from < POSITIONS; ++from) {
        if (!free[static_cast<size_t>(from)]) continue;
        const std::vector<int> moves = MovesFrom(free, from);
        longest = std::max(longest, *std::max_element(moves.begin(), moves.end()));
    }
    // A path holds its two ends and every position between them.
    EXPECT_LE(longest + 1, static_cast<int>(MainMenuChaserScript::PATH_HIGHLIGHT_SLOT_COUNT));
    RecordProperty("longestPathPositions", longest + 1);
}

}  // namespace
}  // namespace cornered::testing
