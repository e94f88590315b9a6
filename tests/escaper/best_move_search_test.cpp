// The best-move map of an escaper and the moves it picks from it at run time.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/escaper/escaper_test_scene.h"

namespace cornered::testing {
namespace {

// The four moves are one grid step of 5 long. Utils::GetString writes them scaled by ten, so LEFT
// reads "-50,0,0", and the text keys and expected sets further down use that form.
const Vec3 LEFT{-5.0f, 0.0f, 0.0f};
const Vec3 RIGHT{5.0f, 0.0f, 0.0f};
const Vec3 DOWN{0.0f, 0.0f, -5.0f};
const Vec3 UP{0.0f, 0.0f, 5.0f};
const Vec3 STAND{};

// Looks a pair up with find, so asking for a missing pair doesn't insert one. An empty result
// means no entry, which is a different answer from an entry holding the zero move STAND.
std::optional<Vec3> Entry(const EscaperScript& escaper, const Vec3& chaser, const Vec3& position) {
    const BestMoveMap& map = *escaper.GetBestMoveMap();
    const auto found = map.find(EscaperScript::GetBestMoveMapKey(chaser, position));
    if (found == map.end()) return std::nullopt;
    return found->second;
}

// Turns a lookup into text, so a missing entry and a zero move stay distinguishable and a failed
// comparison is readable.
std::string Describe(const std::optional<Vec3>& move) { return move ? Utils::GetString(*move) : "no entry"; }

TEST(BestMoveMap, ArrivedPairsGetTheZeroMoveAndFarChasersTheShortestRoute) {
    EscaperTestScene scene;
    TestBoard board;
    board.destinations = {Vec3{-41.5f, -2.5f, -8.0f}, At(50, 100)};
    EscaperScript& escaper = scene.AddEscaper(board, {});
    escaper.UpdateDistanceMap();
    const Vec3 chaser = At(-60, 100);
    escaper.UpdateBestMoveMapForChaserPosition(chaser);
    // Closer than 5 to the first exit (3.5 and 4.5 away), not to it at 5.5.
    EXPECT_EQ(Entry(escaper, chaser, At(-40, -10)), STAND);
    // Distance here is the sum of the x and z offsets: (-40, -5) is 1.5 + 3 = 4.5 from (-41.5,
    // -8).
    EXPECT_EQ(Entry(escaper, chaser, At(-40, -5)), STAND);
    // The sum is 3.5 + 2 = 5.5, so this position still needs a move, although the straight line of
    // about 4.03 would be below 5. One step right reaches (-40, -10), which counts as arrived.
    EXPECT_EQ(Entry(escaper, chaser, At(-45, -10)), RIGHT);
    // An escaper on the chaser's own position gets an entry with the zero move; the pair is not
    // left out of the map.
    EXPECT_EQ(Entry(escaper, chaser, chaser), STAND);
    // Both ways to (50, 100) are equally short: +x comes before +z.
    EXPECT_EQ(Entry(escaper, chaser, At(40, 90)), RIGHT);
    EXPECT_EQ(Entry(escaper, chaser, At(50, 90)), UP);
    // The nearest arrived position is (-40, -5), two steps in -x and one in -z, and the stored
    // route starts with -x.
    EXPECT_EQ(Entry(escaper, chaser, At(-30, 0)), LEFT);
}

// A corridor along z = 50 from x = -30 (the exit) to x = 30 (the escaper's start), with a dead
// end going up from (0, 50) to (0, 75).
class Corridor : public ::testing::Test {
protected:
    // Destinations and start are set after BoardWithFreePositions because its result replaces the
    // whole board. The obstacles are added once and handed to every escaper a test creates, so two
    // escapers in one test see the same walls.
    void SetUp() override {
        std::vector<Vec3> free;
        // Multiples of 5 are exact in float, so the <= bounds do include the last cell: 13 cells
        // along the corridor and 5 in the dead end.
        for (float x = -30.0f; x <= 30.0f; x += 5.0f) free.push_back(At(x, 50));
        for (float z = 55.0f; z <= 75.0f; z += 5.0f) free.push_back(At(0, z));
        board = BoardWithFreePositions(free);
        board.destinations = {At(-30, 50)};
        board.escaperStart = At(30, 50);
        obstacles = scene.AddObstacles(board.boxes);
    }

    EscaperTestScene scene;
    TestBoard board;
    std::vector<SceneObject*> obstacles;
};

// Runs two escapers on one board, one of them switched to the PerPair search, and expects the same
// moves from both. A change to either search that alters a result shows up as a difference between
// the maps.
TEST_F(Corridor, MarginsAreRelaxedAndTheStartIsTheLastResort) {
    EscaperScript& escaper = scene.AddEscaper(board, obstacles, "Escaper");
    EscaperScript& reference = scene.AddEscaper(board, obstacles, "Reference");
    reference.SetMapSearch(EscaperScript::MapSearch::PerPair);
    escaper.UpdateDistanceMap();
    reference.UpdateDistanceMap();
    struct Case {
        Vec3 chaser;
        Vec3 escaper;
        std::optional<Vec3> expected;
        const char* why;
    };
    // The margin applies to the positions stepped onto, not to the one the escaper stands on: from
    // (-20, 50) the distance is 20, but the next step, (-25, 50), is 25 away. From (10, 50) the
    // step right gives 15 and is allowed, while from (5, 50) it gives only 10, so no entry is
    // written. In the dead end, (0, 65) is likewise 10 from the chaser. At (30, 50) the escaper
    // already stands on the fallback target, hence the zero move.
    const std::vector<Case> cases{
        {At(0, 75), At(25, 50), LEFT, "the way out passes 25 from the chaser: found with margin 25"},
        {At(0, 50), At(-20, 50), LEFT, "the exit side: margin 25"},
        {At(0, 50), At(10, 50), RIGHT, "the exit is behind the chaser: back to the start with margin 15"},
        {At(0, 50), At(5, 50), std::nullopt, "next to the chaser: no route keeps 15"},
        {At(0, 50), At(30, 50), STAND, "at the start with no way out"},
        {At(0, 75), At(0, 70), std::nullopt, "in the dead end with the chaser"},
    };
    for (const Case& item : cases) {
        // Several cases share the chaser (0, 50), so the update also runs again on a map that
        // already holds that chaser's entries, and must leave them as they were.
        escaper.UpdateBestMoveMapForChaserPosition(item.chaser);
        reference.UpdateBestMoveMapForChaserPosition(item.chaser);
        EXPECT_EQ(Describe(Entry(escaper, item.chaser, item.escaper)), Describe(item.expected)) << item.why;
        EXPECT_EQ(Describe(Entry(reference, item.chaser, item.escaper)), Describe(item.expected)) << item.why;
    }
    // Compares the contents of the maps, not the pointers, so pairs outside the table have to
    // agree as well, including those with no entry.
    EXPECT_EQ(*escaper.GetBestMoveMap(), *reference.GetBestMoveMap());
}

TEST_F(Corridor, SingleSearchesKeepTheMarginTheyAreGiven) {
    EscaperScript& escaper = scene.AddEscaper(board, obstacles);
    escaper.UpdateDistanceMap();
    // The route to the exit passes (0, 50), 25 from the chaser. With margin 30 this single search
    // finds nothing and leaves the pair without an entry; it doesn't retry with a smaller margin
    // as the update for a whole chaser position does.
    escaper.UpdateBestMove(At(0, 75), At(25, 50), 30.0f, {});
    EXPECT_FALSE(Entry(escaper, At(0, 75), At(25, 50)));
    escaper.UpdateBestMove(At(0, 75), At(25, 50), 25.0f, {});
    EXPECT_EQ(Entry(escaper, At(0, 75), At(25, 50)), LEFT);
    // An entry is never overwritten by a later search.
    escaper.UpdateBestMove(At(0, 75), At(25, 50), 25.0f, {At(30, 50)});
    // The last search was given (30, 50) as its target, one step to the right, so LEFT can only be
    // the entry from the search before it.
    EXPECT_EQ(Entry(escaper, At(0, 75), At(25, 50)), LEFT);
}

TEST_F(Corridor, EntriesAlreadyInTheMapAreKept) {
    EscaperScript& escaper = scene.AddEscaper(board, obstacles);
    escaper.UpdateDistanceMap();
    // UP leads from (25, 50) into a blocked cell, so no search on this board could produce it.
    // Finding it afterwards proves that the preset entry survived.
    const auto preset = std::make_shared<BestMoveMap>();
    (*preset)[EscaperScript::GetBestMoveMapKey(At(0, 75), At(25, 50))] = UP;
    escaper.SetBestMoveMap(preset);
    escaper.UpdateBestMoveMapForChaserPosition(At(0, 75));
    EXPECT_EQ(Entry(escaper, At(0, 75), At(25, 50)), UP);
    EXPECT_EQ(Entry(escaper, At(0, 75), At(20, 50)), LEFT);
    // The pointers are compared: the update fills the map it was given in place, so whoever shares
    // that map sees the new entries.
    EXPECT_EQ(escaper.GetBestMoveMap(), preset);
}

TEST(MoveComparer, ComparesByDistanceAndNeverAnswersZero) {
    // A positive answer puts the first move behind the second, so larger distances come first:
    // LEFT with 3 goes behind RIGHT with 5. On the tie of RIGHT and DOWN both orders answer -1, so
    // the comparer is not symmetric and must not be passed to std::sort, which needs a strict weak
    // ordering. UP has no distance here and ranks behind LEFT.
    const EscaperScript::MoveComparer comparer({{"-50,0,0", 3.0f}, {"50,0,0", 5.0f}, {"0,0,-50", 5.0f}});
    EXPECT_EQ(comparer.Compare(LEFT, RIGHT), 1);
    EXPECT_EQ(comparer.Compare(RIGHT, LEFT), -1);
    EXPECT_EQ(comparer.Compare(RIGHT, DOWN), -1);
    EXPECT_EQ(comparer.Compare(DOWN, RIGHT), -1);
    EXPECT_EQ(comparer.Compare(UP, LEFT), 1);
}

TEST(MoveComparer, SortsSmallListsLikeTheGamesListSort) {
    struct Case {
        std::vector<float> distances;  // of LEFT, RIGHT, DOWN, UP, in list order
        std::vector<Vec3> expected;
    };
    const std::vector<Vec3> moves{LEFT, RIGHT, DOWN, UP};
    // Because ties answer -1 both ways, their order depends on which pairs are compared. The
    // three-item results fit swapping first with second, first with third, then second with third:
    // {2, 2, 3} keeps the first tie, swaps LEFT with DOWN and ends as DOWN, RIGHT, LEFT. The
    // four-item results fit an insertion sort in which a new item passes its equals, so four equal
    // distances come out reversed.
    const std::vector<Case> cases{
        {{1, 2}, {RIGHT, LEFT}},
        {{2, 2}, {LEFT, RIGHT}},
        {{3, 1}, {LEFT, RIGHT}},
        {{1, 2, 3}, {DOWN, RIGHT, LEFT}},
        {{5, 5, 3}, {LEFT, RIGHT, DOWN}},
        {{3, 5, 5}, {RIGHT, DOWN, LEFT}},
        {{2, 2, 3}, {DOWN, RIGHT, LEFT}},
        {{5, 5, 5, 1}, {DOWN, RIGHT, LEFT, UP}},
        {{1, 2, 3, 4}, {UP, DOWN, RIGHT, LEFT}},
        {{2, 1, 2, 0}, {DOWN, LEFT, RIGHT, UP}},
        {{4, 4, 4, 4}, {UP, DOWN, RIGHT, LEFT}},
    };
    for (const Case& item : cases) {
        std::unordered_map<std::string, float> distances;
        std::vector<Vec3> candidates;
        // Uses as many moves as the case has distances, so {1, 2} sorts just LEFT and RIGHT.
        for (size_t index = 0; index < item.distances.size(); ++index) {
            distances[Utils::GetString(moves[index])] = item.distances[index];
            candidates.push_back(moves[index]);
        }
        EscaperScript::MoveComparer(distances).Sort(candidates);
        EXPECT_EQ(candidates, item.expected) << ::testing::PrintToString(item.distances);
    }
}

// The escaper at (0, 50) with an empty map chooses among its free neighbours.
TEST(LocalChoice, TakesTheNeighbourFarthestFromTheChaserWithTheListSortsTieRules) {
    struct Case {
        const char* name;
        std::vector<Vec3> freeNeighbours;
        Vec3 chaser;
        Vec3 expected;
    };
    // Distances are again sums of offsets. With the chaser at (-30, 50), LEFT leads to 25 and the
    // other three moves to 35, so four candidates leave a three-way tie, won by UP as the last in
    // the list. With DOWN blocked, three candidates are sorted by the other scheme and RIGHT wins
    // over UP. From (-30, 40), UP gives 45 against 35 for LEFT and DOWN.
    const std::vector<Case> cases{
        {"four tie: the latest of the tied", {LEFT, RIGHT, DOWN, UP}, At(-30, 50), UP},
        {"three tie: the earliest of the tied", {LEFT, RIGHT, UP}, At(-30, 50), RIGHT},
        {"three without a tie", {LEFT, DOWN, UP}, At(-30, 40), UP},
        {"two tie: the first", {LEFT, RIGHT}, At(0, 20), LEFT},
        {"two: the farther", {LEFT, RIGHT}, At(-30, 50), RIGHT},
        {"one", {LEFT}, At(-30, 50), LEFT},
        {"none", {}, At(-30, 50), STAND},
    };
    // A new scene for each case keeps obstacles and remembered targets from leaking into the next
    // one.
    for (const Case& item : cases) {
        EscaperTestScene scene;
        std::vector<Vec3> free{At(0, 50)};
        for (const Vec3& move : item.freeNeighbours) free.push_back(At(0, 50) + move);
        const TestBoard board = BoardWithFreePositions(free);
        EscaperScript& escaper = scene.AddEscaper(board, scene.AddObstacles(board.boxes));
        EXPECT_EQ(Utils::GetString(escaper.GetBestMove(item.chaser, At(0, 50))), Utils::GetString(item.expected))
            << item.name;
    }
}

TEST(LocalChoice, AZeroEntryFallsBackToTheLocalChoice) {
    EscaperTestScene scene;
    EscaperScript& escaper = scene.AddEscaper(TestBoard{}, {});
    const auto map = std::make_shared<BestMoveMap>();
    (*map)[EscaperScript::GetBestMoveMapKey(At(-30, 50), At(0, 50))] = STAND;
    (*map)[EscaperScript::GetBestMoveMapKey(At(-30, 50), At(5, 50))] = DOWN;
    escaper.SetBestMoveMap(map);
    // The board has no obstacles, so the local choice is the four-way one: RIGHT, DOWN and UP tie
    // at 35, and UP wins.
    EXPECT_EQ(escaper.GetBestMove(At(-30, 50), At(0, 50)), UP);
    // The local choice would be UP here too, so DOWN shows that a nonzero entry is used directly.
    EXPECT_EQ(escaper.GetBestMove(At(-30, 50), At(5, 50)), DOWN);
    // Points between grid positions are looked up at their free grid positions.
    EXPECT_EQ(escaper.GetBestMove(At(-29.6f, 50.4f), At(5.3f, 49.8f)), DOWN);
}

TEST(LocalChoice, IsStuckAfterTenTargetsOnAtMostFourPositions) {
    struct Case {
        std::vector<Vec3> targets;
        bool stuck;
    };
    const std::vector<Vec3> square{At(0, 0), At(5, 0), At(5, 5), At(0, 5)};
    std::vector<Vec3> nineOfTwo;
    std::vector<Vec3> tenOfFour;
    std::vector<Vec3> tenOfFive;
    // Fifteen targets on six positions, but the last ten are all (30, 30). The stuck answer shows
    // that older targets drop out of the count.
    std::vector<Vec3> fiveThenTenOfOne{At(0, 0), At(5, 0), At(10, 0), At(15, 0), At(20, 0)};
    for (int index = 0; index < 9; ++index) nineOfTwo.push_back(square[static_cast<size_t>(index % 2)]);
    for (int index = 0; index < 10; ++index) tenOfFour.push_back(square[static_cast<size_t>(index % 4)]);
    tenOfFive = tenOfFour;
    // Index 9 held (5, 0), which also occurs at indexes 1 and 5, so replacing it raises the number
    // of positions from four to five.
    tenOfFive.back() = At(50, 50);
    for (int index = 0; index < 10; ++index) fiveThenTenOfOne.push_back(At(30, 30));
    const std::vector<Case> cases{
        {{}, false}, {nineOfTwo, false}, {tenOfFour, true}, {tenOfFive, false}, {fiveThenTenOfOne, true}};
    for (const Case& item : cases) {
        EscaperTestScene scene;
        EscaperScript& escaper = scene.AddEscaper(TestBoard{}, {});
        for (const Vec3& target : item.targets) escaper.RememberMoveTarget(target);
        EXPECT_EQ(escaper.IsStuck(), item.stuck) << item.targets.size() << " targets";
    }
}

TEST(LocalChoice, AStuckEscaperTakesAnyOfItsCandidates) {
    EscaperTestScene scene;
    const TestBoard board = BoardWithFreePositions({At(0, 50), At(-5, 50), At(5, 50), At(0, 55)});
    EscaperScript& escaper = scene.AddEscaper(board, scene.AddObstacles(board.boxes));
    for (int index = 0; index < 10; ++index) escaper.RememberMoveTarget(At(0, 50));
    std::set<std::string> chosen;
    // Without being stuck the answer would be RIGHT each time, so seeing LEFT, a step towards the
    // chaser, proves the draw. With even odds among three moves, 200 draws miss one of them with a
    // chance of about 2 in 10^35.
    for (int draw = 0; draw < 200; ++draw) chosen.insert(Utils::GetString(escaper.GetBestMove(At(-30, 50), At(0, 50))));
    EXPECT_EQ(chosen, (std::set<std::string>{"-50,0,0", "50,0,0", "0,0,50"}));
}

TEST(CollisionAvoidance, MovesAwayFromTheOtherEscaperThenFromTheChaser) {
    struct Case {
        const char* name;
        std::vector<Vec3> freeNeighbours;
        Vec3 other;
        Vec3 chaser;
        Vec3 expected;
    };
    // A move must gain distance from the other escaper: UP towards (0, 65) shrinks 15 to 10, so
    // the escaper stands. In the tie case LEFT and RIGHT are 35 from both, DOWN is also 35 from
    // the other but only 25 from the chaser. In the fourth case RIGHT, DOWN and UP are all 25 from
    // the other; RIGHT is 15 from the chaser, DOWN and UP 25, and DOWN has the lower index.
    const std::vector<Case> cases{
        {"all neighbours blocked", {}, At(0, 65), At(0, 20), STAND},
        {"the only move is towards the other", {UP}, At(0, 65), At(0, 20), STAND},
        {"a tie on both distances: the lower move index", {LEFT, RIGHT, DOWN, UP}, At(0, 80), At(0, 20), LEFT},
        {"as far from the other, farther from the chaser", {LEFT, RIGHT, DOWN, UP}, At(-20, 50), At(20, 50), DOWN},
        {"farther from the other wins over the chaser", {LEFT, RIGHT}, At(-20, 50), At(20, 50), RIGHT},
    };
    for (const Case& item : cases) {
        EscaperTestScene scene;
        std::vector<Vec3> free{At(0, 50)};
        for (const Vec3& move : item.freeNeighbours) free.push_back(At(0, 50) + move);
        const TestBoard board = BoardWithFreePositions(free);
        EscaperScript& escaper = scene.AddEscaper(board, scene.AddObstacles(board.boxes));
        escaper.otherEscaper = &scene.AddObject("Other", item.other);
        EXPECT_EQ(Utils::GetString(escaper.AvoidCollisionsWithOtherEscaper(item.chaser, At(0, 50))),
                  Utils::GetString(item.expected))
            << item.name;
    }
}

// The map says +x for the escaper at (0, 50); avoidance says -z (away from an other escaper
// on the +x side, and from the chaser at (-50, 50)).
TEST(CollisionAvoidance, OverridesTheMapOnlyWhenTheOtherEscaperIsActiveAndNear) {
    struct Case {
        const char* name;
        bool primary;
        float otherX;
        bool otherActive;
        Vec3 expected;
    };
    // The primary escaper reacts at 15 but not at 25, the second one at 25 but not at 30, so the
    // two don't share one range. With the other at 15, LEFT, DOWN and UP all lead to 20 from it,
    // and the chaser distance of 55 against 45 rules out LEFT.
    const std::vector<Case> cases{
        {"primary, other 15 away", true, 15.0f, true, DOWN},
        {"primary, other 25 away", true, 25.0f, true, RIGHT},
        {"second escaper, other 25 away", false, 25.0f, true, DOWN},
        {"second escaper, other 30 away", false, 30.0f, true, RIGHT},
        {"other caught (inactive)", true, 15.0f, false, RIGHT},
    };
    for (const Case& item : cases) {
        EscaperTestScene scene;
        EscaperScript& escaper = scene.AddEscaper(TestBoard{}, {});
        escaper.isPrimaryEscaper = item.primary;
        SceneObject& other = scene.AddObject("Other", At(item.otherX, 50));
        other.SetActive(item.otherActive);
        escaper.otherEscaper = &other;
        const auto map = std::make_shared<BestMoveMap>();
        (*map)[EscaperScript::GetBestMoveMapKey(At(-50, 50), At(0, 50))] = RIGHT;
        escaper.SetBestMoveMap(map);
        EXPECT_EQ(Utils::GetString(escaper.GetBestMove(At(-50, 50), At(0, 50))), Utils::GetString(item.expected))
            << item.name;
    }
}

}  // namespace
}  // namespace cornered::testing
