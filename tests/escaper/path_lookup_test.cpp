// Paths between two points, and the hand-over of the maps to another escaper.
#include <gtest/gtest.h>

#include <vector>

#include "tests/escaper/escaper_test_scene.h"

namespace cornered::testing {
namespace {

// Each test gets its own scene with the distance map already computed, because the path lookups
// below read what UpdateDistanceMap stores.
class PathLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // The first five positions form a bent corridor round (25, 50), which is not free, so only
        // one route joins (20, 50) and (30, 50). The sixth, (40, 80), is free but has no free
        // position beside it.
        const TestBoard board =
            BoardWithFreePositions({At(20, 50), At(20, 55), At(25, 55), At(30, 55), At(30, 50), At(40, 80)});
        escaper = &scene.AddEscaper(board, scene.AddObstacles(board.boxes));
        escaper->UpdateDistanceMap();
    }

    EscaperTestScene scene;
    EscaperScript* escaper = nullptr;
};

TEST_F(PathLookup, RunsFromTheFirstPointToTheSecond) {
    // On a board 23 rows deep, the ends are nodes 16 * 23 + 12 = 380 and 18 * 23 + 12 = 426, which
    // give the key 380:426 looked up below.
    const std::vector<Vec3> forward{At(20, 50), At(20, 55), At(25, 55), At(30, 55), At(30, 50)};
    const std::vector<Vec3> backward(forward.rbegin(), forward.rend());
    EXPECT_EQ(escaper->GetPath(At(20, 50), At(30, 50)), forward);
    EXPECT_EQ(escaper->GetPath(At(30, 50), At(20, 50)), backward);
    // Points between grid positions are taken at their free grid positions.
    EXPECT_EQ(escaper->GetPath(At(20.4f, 50.3f), At(29.6f, 49.9f)), forward);
    // The stored path is not turned round by a reversed query.
    EXPECT_EQ(escaper->GetPathMap()->at("380:426"), forward);
}

TEST_F(PathLookup, NoPathForOnePositionOrUnjoinedPositions) {
    EXPECT_FALSE(escaper->GetPath(At(20, 50), At(20, 50)).has_value());
    EXPECT_FALSE(escaper->GetPath(At(20, 50), At(40, 80)).has_value());
}

TEST_F(PathLookup, MapsAreHandedOverShared) {
    // This escaper's board is empty, so the path found below can come only from the maps handed
    // over.
    EscaperScript& other = scene.AddEscaper(TestBoard{}, {}, "Other");
    EXPECT_FALSE(other.IsBestMoveMapLoaded());
    other.SetBestMoveMap(escaper->GetBestMoveMap());
    other.SetPathMap(escaper->GetPathMap());
    EXPECT_TRUE(other.IsBestMoveMapLoaded());
    EXPECT_EQ(other.GetBestMoveMap(), escaper->GetBestMoveMap());
    EXPECT_EQ(other.GetPathMap(), escaper->GetPathMap());
    EXPECT_EQ(other.GetPath(At(30, 50), At(20, 55)),
              (std::vector<Vec3>{At(30, 50), At(30, 55), At(25, 55), At(20, 55)}));

    // Setting null must leave an empty map behind, not a null one, so that GetPath can still run
    // and find nothing.
    other.SetBestMoveMap(nullptr);
    other.SetPathMap(nullptr);
    ASSERT_TRUE(other.GetBestMoveMap() && other.GetPathMap());
    EXPECT_TRUE(other.GetBestMoveMap()->empty());
    EXPECT_FALSE(other.GetPath(At(30, 50), At(20, 55)).has_value());
}

}  // namespace
}  // namespace cornered::testing
