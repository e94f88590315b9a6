// Running distances and paths between free positions, and the one-move catch test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/escaper/escaper_test_scene.h"

namespace cornered::testing {
namespace {

// The key has a direction. A distance is stored under both orders of a pair, so either end may
// come first.
std::string DistanceKey(const Vec3& a, const Vec3& b) { return Utils::GetString(a) + ":" + Utils::GetString(b); }

// Path keys use grid indexes for a step of 5 instead of coordinates. The whole-board computation
// stores a path only under the order with the smaller index first, so a caller must pass the ends
// in that order.
std::string PathKey(const Vec3& a, const Vec3& b) {
    return std::to_string(Utils::GetPositionIndex(a, 5)) + ":" + std::to_string(Utils::GetPositionIndex(b, 5));
}

// Two adjacent positions, a detour round a blocked position, and a position walled in.
const std::vector<Vec3> DETOUR_BOARD{At(0, 50),  At(5, 50),  At(20, 50), At(20, 55),
                                     At(25, 55), At(30, 55), At(30, 50), At(40, 80)};

TEST(DistanceMaps, DistancesAndPathsFollowTheFreePositions) {
    EscaperTestScene scene;
    const TestBoard board = BoardWithFreePositions(DETOUR_BOARD);
    EscaperScript& escaper = scene.AddEscaper(board, scene.AddObstacles(board.boxes));
    // Both maps are filled here, so the references below are read only after this call.
    escaper.UpdateDistanceMap();
    const DistanceMap& distances = escaper.GetDistanceMap();
    const PathMap& paths = *escaper.GetPathMap();

    EXPECT_EQ(distances.at(DistanceKey(At(0, 50), At(5, 50))), 5);
    EXPECT_EQ(distances.at(DistanceKey(At(5, 50), At(0, 50))), 5);
    EXPECT_EQ(paths.at(PathKey(At(0, 50), At(5, 50))), (std::vector<Vec3>{At(0, 50), At(5, 50)}));

    // (25, 50) is blocked, so the straight 10 units are not open. The way round takes four moves
    // of 5, which gives 20.
    EXPECT_EQ(distances.at(DistanceKey(At(20, 50), At(30, 50))), 20);
    EXPECT_EQ(paths.at(PathKey(At(20, 50), At(30, 50))),
              (std::vector<Vec3>{At(20, 50), At(20, 55), At(25, 55), At(30, 55), At(30, 50)}));
    // A pair with no route between its ends has no entry at all, rather than a special distance.
    EXPECT_FALSE(distances.count(DistanceKey(At(5, 50), At(20, 50))));

    const std::string enclosedText = Utils::GetString(At(40, 80));
    const std::string enclosedIndex = std::to_string(Utils::GetPositionIndex(At(40, 80), 5));
    // Swapping the two halves of a key must lead to an entry with the same distance. The walled-in
    // position must not occur in a key, not even paired with itself.
    for (const auto& [key, distance] : distances) {
        EXPECT_EQ(key.find(enclosedText), std::string::npos) << key;
        const size_t colon = key.find(':');
        const auto partner = distances.find(key.substr(colon + 1) + ":" + key.substr(0, colon));
        ASSERT_NE(partner, distances.end()) << key;
        EXPECT_EQ(partner->second, distance) << key;
    }
    for (const auto& [key, path] : paths) {
        const size_t colon = key.find(':');
        EXPECT_LT(std::stoi(key.substr(0, colon)), std::stoi(key.substr(colon + 1))) << key;
        EXPECT_NE(key.substr(0, colon), enclosedIndex);
        EXPECT_NE(key.substr(colon + 1), enclosedIndex);
        // A path lists both of its ends, so it has one move fewer than positions: five positions
        // are four moves, or 20 units.
        EXPECT_EQ(static_cast<int32_t>(path.size() - 1) * 5,
                  distances.at(Utils::GetString(path.front()) + ":" + Utils::GetString(path.back())));
    }
    // Pairs: 1 + 10 in the two groups, each path stored once.
    EXPECT_EQ(paths.size(), 11u);
    EXPECT_EQ(distances.size(), 22u);
    // The whole computation also writes the path map to the resource folder, without a separate
    // save call.
    EXPECT_TRUE(scene.ReadResource("path_map_level1").has_value());
}

// With a closeness the grid step does not exceed, the search stops at the target itself;
// otherwise the maps are still those of the per-pair searches, whatever they give.
TEST(DistanceMaps, ClosenessOutsideTheGridStepGivesThePerPairMaps) {
    const std::vector<Vec3> free{At(0, 0), At(5, 0), At(10, 0), At(10, 5), At(10, 10), At(30, 30)};
    struct Case {
        float closeness;
        int32_t twoStepDistance;  // (0, 0) to (10, 0); 0 for no entry
    };
    // At 7.5 the search for (10, 0) is content with (5, 0), which is 5 away, and stores 5. At 5.0
    // that same position is not closer than the limit, so the full 10 is stored. With 0 or a
    // negative value no distance can be below the limit, and every comparison with NaN is false,
    // so no entry appears.
    const std::vector<Case> cases{
        {7.5f, 5}, {12.0f, 5}, {0.0f, 0}, {-1.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {5.0f, 10}};
    for (const Case& item : cases) {
        EscaperTestScene scene;
        TestBoard board = BoardWithFreePositions(free);
        board.closenessDistance = item.closeness;
        const std::vector<SceneObject*> obstacles = scene.AddObstacles(board.boxes);
        EscaperScript& escaper = scene.AddEscaper(board, obstacles, "Escaper");
        EscaperScript& reference = scene.AddEscaper(board, obstacles, "Reference");
        // The search mode must be set before the maps are computed. Everything else about the two
        // escapers is equal, so a difference in the maps comes from the mode.
        reference.SetMapSearch(EscaperScript::MapSearch::PerPair);
        escaper.UpdateDistanceMap();
        reference.UpdateDistanceMap();
        EXPECT_EQ(escaper.GetDistanceMap(), reference.GetDistanceMap()) << item.closeness;
        EXPECT_EQ(*escaper.GetPathMap(), *reference.GetPathMap()) << item.closeness;
        // A missing entry reads as 0, which cannot be mistaken for a stored distance because the
        // shortest one expected here is 5.
        const auto twoSteps = escaper.GetDistanceMap().find(DistanceKey(At(0, 0), At(10, 0)));
        EXPECT_EQ(twoSteps == escaper.GetDistanceMap().end() ? 0 : twoSteps->second, item.twoStepDistance)
            << item.closeness;
    }
}

// Pairs searched one by one before the whole computation (one of them from its later end)
// are kept, and the whole computation skips them as the per-pair loop does; the best-move
// search then reads those distances from the map.
TEST(DistanceMaps, EarlierSinglePairSearchesAreRespected) {
    // These positions form a tree that branches at (10, 10), so there is just one route between
    // two of them and no tie between equally short paths can blur the comparison.
    const std::vector<Vec3> free{At(0, 0),  At(5, 0),  At(10, 0),  At(10, 5),  At(10, 10), At(5, 10),
                                 At(0, 10), At(0, 15), At(20, 10), At(15, 10), At(-5, 0),  At(-10, 0)};
    EscaperTestScene scene;
    TestBoard board = BoardWithFreePositions(free);
    board.destinations = {At(-10, 0), At(20, 10)};
    board.escaperStart = At(0, 15);
    board.chaserSafeDistance = 20.0f;
    const std::vector<SceneObject*> obstacles = scene.AddObstacles(board.boxes);
    EscaperScript& escaper = scene.AddEscaper(board, obstacles, "Escaper");
    EscaperScript& reference = scene.AddEscaper(board, obstacles, "Reference");
    reference.SetMapSearch(EscaperScript::MapSearch::PerPair);
    for (EscaperScript* each : {&escaper, &reference}) {
        // (20, 10) has the larger grid index, so this stores the path under the order the whole
        // computation would not use. The checks on PathKey below show that the entry stays and
        // that no second one is added for the reverse order.
        each->UpdateDistanceMap(At(20, 10), At(-10, 0));
        each->UpdateDistanceMap(At(0, 0), At(5, 0));
        each->UpdateDistanceMap();
    }
    EXPECT_EQ(escaper.GetDistanceMap(), reference.GetDistanceMap());
    EXPECT_EQ(*escaper.GetPathMap(), *reference.GetPathMap());
    EXPECT_TRUE(escaper.GetPathMap()->count(PathKey(At(20, 10), At(-10, 0))));
    EXPECT_FALSE(escaper.GetPathMap()->count(PathKey(At(-10, 0), At(20, 10))));

    // The distance map has to be complete by now, since the best-move search reads it. Each free
    // position takes a turn as the chaser's place.
    for (const Vec3& chaser : escaper.GetValidPositions()) {
        escaper.UpdateBestMoveMapForChaserPosition(chaser);
        reference.UpdateBestMoveMapForChaserPosition(chaser);
    }
    EXPECT_EQ(*escaper.GetBestMoveMap(), *reference.GetBestMoveMap());
}

TEST(DistanceMaps, IsGivenMovesAwayLooksOneUnblockedMoveAhead) {
    struct Case {
        const char* name;
        Vec3 point1;
        Vec3 point2;
        int32_t moveCount;
        bool blockPlusX;  // a box on the position one move towards +x from (0, 50)
        bool expected;
    };
    // The limit is the default closeness of 5 and is strict. From (0, 50) one move to (5, 50)
    // leaves 4.9 to x = 9.9, which counts, but 5 to x = 10, which does not. The same point fails
    // with one move because a move must be made and leads 5 away. The target (10, 54.9) needs two
    // moves along +x, which leave 4.9.
    const std::vector<Case> cases{
        {"the same point", At(0, 50), At(0, 50), 1, false, false},
        {"4.9 ahead", At(0, 50), At(4.9f, 50), 1, false, true},
        {"4.9 ahead behind a box", At(0, 50), At(4.9f, 50), 1, true, false},
        {"9.9 ahead", At(0, 50), At(9.9f, 50), 1, false, true},
        {"10 ahead", At(0, 50), At(10, 50), 1, false, false},
        {"between grid positions", At(0.3f, 50.2f), At(0.3f, 45.4f), 1, false, true},
        {"no move: 4.9 apart", At(0, 50), At(4.9f, 50), 0, false, true},
        {"no move: 5 apart", At(0, 50), At(5, 50), 0, false, false},
        {"a negative count compares directly", At(0, 50), At(0.5f, 50), -1, false, true},
        {"two moves", At(0, 50), At(10, 54.9f), 2, false, true},
    };
    for (const Case& item : cases) {
        EscaperTestScene scene;
        std::vector<TestBox> boxes;
        // The unit box covers x = 4.5 to 5.5 and closes the +x move. The other three moves end 7
        // or more from the target, so the answer turns to false.
        if (item.blockPlusX) boxes.push_back({At(5, 50), Vec3{1.0f, 1.0f, 1.0f}});
        const EscaperScript& escaper = scene.AddEscaper(TestBoard{}, scene.AddObstacles(boxes));
        EXPECT_EQ(escaper.IsGivenMovesAway(item.point1, item.point2, item.moveCount), item.expected) << item.name;
    }
}

}  // namespace
}  // namespace cornered::testing
