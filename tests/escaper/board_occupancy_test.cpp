// Which board positions an escaper counts as free, and how it turns a point into a free
// board position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "tests/escaper/escaper_test_scene.h"

namespace cornered::testing {
namespace {

TEST(BoardOccupancy, WithoutObstaclesEveryPositionIsFreeInIndexOrder) {
    EscaperTestScene scene;
    TestBoard board;
    const EscaperScript& escaper = scene.AddEscaper(board, {});
    ASSERT_EQ(escaper.GetAllPositions().size(), 529u);
    // Comparing the vectors checks order as well as content, so the free positions must come in
    // the same order as the full list.
    EXPECT_EQ(escaper.GetValidPositions(), escaper.GetAllPositions());
    EXPECT_TRUE(escaper.GetForbiddenPositions().empty());
    EXPECT_EQ(escaper.GetAllPositionStrings().size(), 529u);
    for (size_t index = 0; index < escaper.GetAllPositions().size(); ++index) {
        EXPECT_EQ(Utils::GetPositionIndex(escaper.GetAllPositions()[index], 5), static_cast<int32_t>(index));
    }
}

// A test box of scale (1, 1, 1) around (0, -2.5, 50) spans [-0.5, 0.5] x [-3, -2] x [49.5, 50.5].
TEST(BoardOccupancy, BoxesThatOnlyTouchTheTestBoxBlock) {
    struct Case {
        const char* name;
        Vec3 min;
        Vec3 max;
        bool blocked;
    };
    // The edges are multiples of a quarter, which float holds exactly, so "touching" here means
    // equal coordinates. The test box ends at x = 0.5: an obstacle starting at 0.5 blocks, one
    // starting at 0.75 does not.
    const std::vector<Case> cases{
        {"face on +x", {0.5f, -10.0f, 45.0f}, {3.0f, 10.0f, 55.0f}, true},
        {"face on -z", {-3.0f, -10.0f, 47.0f}, {3.0f, 10.0f, 49.5f}, true},
        {"resting on top", {-3.0f, -2.0f, 45.0f}, {3.0f, 4.0f, 55.0f}, true},
        {"edge", {0.5f, -10.0f, 50.5f}, {3.0f, 10.0f, 53.0f}, true},
        {"corner", {0.5f, -2.0f, 50.5f}, {3.0f, 4.0f, 53.0f}, true},
        {"a quarter unit clear in x", {0.75f, -10.0f, 45.0f}, {3.0f, 10.0f, 55.0f}, false},
        {"a quarter unit above", {-3.0f, -1.75f, 45.0f}, {3.0f, 4.0f, 55.0f}, false},
    };
    // Each case gets a scene of its own, so that the obstacle of an earlier case cannot block a
    // later one.
    for (const Case& item : cases) {
        EscaperTestScene scene;
        TestBoard board;
        const std::vector<SceneObject*> obstacles = scene.AddObstacles({BoxFromCorners(item.min, item.max)});
        const EscaperScript& escaper = scene.AddEscaper(board, obstacles);
        // The same fact is read in two ways: by a query for the point, and from the set filled
        // while the board was prepared. Keys in that set hold the coordinates times ten, so (0,
        // -2.5, 50) is "0,-25,500".
        EXPECT_EQ(escaper.IsRunningIntoObstacle(At(0.0f, 50.0f)), item.blocked) << item.name;
        EXPECT_EQ(escaper.GetForbiddenPositions().count("0,-25,500") > 0, item.blocked) << item.name;
    }
}

TEST(BoardOccupancy, ALargerEscaperIsBlockedAtLeastWhereASmallerOneIs) {
    // The second obstacle lies between the grid columns x = 20 and x = 25. The small box reaches
    // from 20 to 20.5 and from 25 back to 24.5, so it misses the span 21 to 24; the large box
    // reaches 22 and 23 and hits it from both columns.
    const std::vector<TestBox> boxes{BoxFromCorners({-12.0f, -10.0f, 20.0f}, {3.0f, 10.0f, 26.0f}),
                                     BoxFromCorners({21.0f, -10.0f, 61.0f}, {24.0f, 10.0f, 90.0f})};
    EscaperTestScene scene;
    const std::vector<SceneObject*> obstacles = scene.AddObstacles(boxes);
    TestBoard small;
    TestBoard large;
    // A scale of 4 gives a half-width of 2 in x and z instead of 0.5; the height stays the same.
    large.escaperScale = {4.0f, 1.0f, 4.0f};
    const EscaperScript& smallEscaper = scene.AddEscaper(small, obstacles, "Small");
    const EscaperScript& largeEscaper = scene.AddEscaper(large, obstacles, "Large");
    for (const std::string& blocked : smallEscaper.GetForbiddenPositions()) {
        EXPECT_TRUE(largeEscaper.GetForbiddenPositions().count(blocked)) << blocked;
    }
    // The loop above would also pass with two equal sets, so the strict comparison shows that the
    // scale has an effect.
    EXPECT_GT(largeEscaper.GetForbiddenPositions().size(), smallEscaper.GetForbiddenPositions().size());
    // The large box around (5, 20) reaches x = 3 and touches the first obstacle.
    EXPECT_TRUE(largeEscaper.GetForbiddenPositions().count("50,-25,200"));
    EXPECT_FALSE(smallEscaper.GetForbiddenPositions().count("50,-25,200"));
    // The free and the forbidden positions together make up the whole board, with no position lost
    // or counted twice.
    EXPECT_EQ(largeEscaper.GetValidPositions().size() + largeEscaper.GetForbiddenPositions().size(), 529u);
}

TEST(BoardOccupancy, AnObstacleWithoutColliderIsLoggedOnceAndIgnored) {
    EscaperTestScene scene;
    SceneObject& bare = scene.AddObject("Rock", At(0.0f, 50.0f));
    const std::vector<SceneObject*> walls = scene.AddObstacles({BoxFromCorners({-1, -10, 10}, {1, 10, 11})});
    // The capture has to start before AddEscaper, because the board is prepared in that call and
    // the message is logged there.
    ScopedLogCapture log;
    TestBoard board;
    const EscaperScript& escaper = scene.AddEscaper(board, {&bare, walls[0]});
    // One line for the whole board, not one per position tested, and none for the wall that has a
    // collider.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Rock"));
    EXPECT_FALSE(escaper.GetForbiddenPositions().count("0,-25,500"));
    // The wall spans z = 10 to 11 and comes after the bare object in the list, so this shows that
    // the remaining obstacles still count.
    EXPECT_TRUE(escaper.GetForbiddenPositions().count("0,-25,100"));
}

TEST(BoardOccupancy, AGridStepBelowOneIsReplacedByTheStandardStep) {
    EscaperTestScene scene;
    TestBoard board;
    board.resolutionFactor = 0;
    ScopedLogCapture log;
    const EscaperScript& escaper = scene.AddEscaper(board, {});
    EXPECT_TRUE(log.Contains("grid step"));
    // The replacement is written back to the component's own field, so later readers of the step
    // see 5 and not 0.
    EXPECT_EQ(escaper.resolutionFactor, 5);
    EXPECT_EQ(escaper.GetAllPositions().size(), 529u);
    // The moves come in the order -x, +x, -z, +z. Index 3 is +z, and its length shows that the
    // moves use the replaced step.
    EXPECT_EQ(escaper.GetMoves()[3], Vec3(0.0f, 0.0f, 5.0f));
}

TEST(ValidRoundedPosition, SnapsToAFreePositionNearThePoint) {
    struct Case {
        const char* name;
        std::vector<Vec3> free;
        Vec3 point;
        Vec3 expected;
    };
    // Snapping cuts each coordinate to a multiple of 5 toward zero: 12.6 becomes 10, 9.4 becomes 5
    // and -67 becomes -65. Distance to a neighbour counts from the point itself, not from the
    // snapped position: from (12.6, 0) the neighbour (5, 0) is 7.6 away and is passed over, while
    // (15, 0) is 2.4 away and is taken.
    const std::vector<Case> cases{
        {"a free grid position stays", {At(10, 0)}, At(10, 0), At(10, 0)},
        {"snapping moves toward zero", {At(10, 5)}, At(12.6f, 9.4f), At(10, 5)},
        {"blocked: the first free move in -x, +x, -z, +z order", {At(5, 0), At(10, 5)}, At(9.6f, 0.4f), At(5, 0)},
        {"a free neighbour farther than one step is passed over", {At(5, 0), At(15, 0)}, At(12.6f, 0), At(15, 0)},
        {"-z before +z", {At(10, -5), At(10, 5)}, At(10, -0.4f), At(10, -5)},
        {"nothing free near: the snapped point", {At(30, 30)}, At(12.6f, 0), At(10, 0)},
        {"off the board: the snapped point", {}, At(-67, 0), At(-65, 0)},
    };
    for (const Case& item : cases) {
        EscaperTestScene scene;
        const TestBoard board = BoardWithFreePositions(item.free);
        const EscaperScript& escaper = scene.AddEscaper(board, scene.AddObstacles(board.boxes));
        EXPECT_EQ(Utils::GetString(escaper.GetValidRoundedPosition(item.point)), Utils::GetString(item.expected))
            << item.name;
    }
}

}  // namespace
}  // namespace cornered::testing
