// The fast map engine against the per-pair searches, entry by entry, on seeded random boards.
// Small boards get the full per-pair computation (and their files are compared byte for
// byte); on big boards the per-pair searches run on a seeded sample of pairs and of chaser
// and escaper positions.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>

#include "tests/escaper/escaper_test_scene.h"
#include "tests/escaper/random_boards.h"

namespace cornered::testing {
namespace {

constexpr const char* PATH_FILE = "path_map_level1";
constexpr const char* BEST_MOVE_FILE = "best_move_map_level1";

// One overload for each kind of map value, so that the two comparison templates below can print a
// distance, a move or a path alike.
std::string Describe(const Vec3& value) { return Utils::GetString(value); }
std::string Describe(int32_t value) { return std::to_string(value); }
std::string Describe(const std::vector<Vec3>& path) {
    std::string text;
    for (const Vec3& position : path) text.append("(").append(Utils::GetString(position)).append(")");
    return text;
}

template <typename Map>
void ExpectSameMap(const Map& fast, const Map& reference, const char* what) {
    // The loop below walks only the reference, so an extra entry in the fast map shows up through
    // this size check.
    EXPECT_EQ(fast.size(), reference.size()) << what << " map sizes differ";
    int reported = 0;
    for (const auto& [key, expected] : reference) {
        const auto found = fast.find(key);
        if (found == fast.end()) {
            ADD_FAILURE() << what << " map: fast has no entry " << key << ", per-pair has " << Describe(expected);
        } else if (!(found->second == expected)) {
            ADD_FAILURE() << what << " map: " << key << " fast " << Describe(found->second) << ", per-pair "
                          << Describe(expected);
        } else {
            continue;
        }
        // Stops after five differing entries, so that a board that is wrong throughout does not
        // flood the output. Matching entries skip the count through the continue above.
        if (++reported == 5) return;
    }
}

template <typename Map>
void ExpectSameEntry(const Map& fast, const Map& reference, const std::string& key, const char* what) {
    const auto fastEntry = fast.find(key);
    const auto referenceEntry = reference.find(key);
    // An entry missing from both maps counts as agreement, as for two positions with no route. If
    // just one map has it, the assertion leaves this helper, but the calling test goes on.
    ASSERT_EQ(fastEntry != fast.end(), referenceEntry != reference.end()) << what << " entry " << key;
    if (fastEntry != fast.end()) {
        EXPECT_EQ(fastEntry->second, referenceEntry->second)
            << what << " entry " << key << ": fast " << Describe(fastEntry->second) << ", per-pair "
            << Describe(referenceEntry->second);
    }
}

// The per-position schedule of margins, run through the per-pair search.
void ReferenceBestMove(EscaperScript& reference, const Vec3& chaser, const Vec3& escaper) {
    // A reference to the live map, not a copy: the searches below add their result to it, and the
    // count checks must see that.
    const BestMoveMap& map = *reference.GetBestMoveMap();
    const std::string key = EscaperScript::GetBestMoveMapKey(chaser, escaper);
    float margin = reference.chaserSafeDistance;
    std::vector<Vec3> extra;
    // With the default safe distance of 30, closeness of 5 and step of 5, the margins tried are
    // 30, 25 and 20; 15 is not above the limit and ends the loop. If the safe distance starts at
    // or below the limit, the loop does not run at all.
    while (margin > 3.0f * reference.closenessDistance) {
        // Checked before each search, so the first margin that yields a move wins and a smaller
        // one does not replace it.
        if (map.count(key)) break;
        reference.UpdateBestMove(chaser, escaper, margin, extra);
        margin -= static_cast<float>(reference.resolutionFactor);
    }
    if (map.count(key)) return;
    // The last attempt, here at margin 15, is the only one that also gets the escaper's initial
    // position.
    extra.push_back(reference.GetInitialPosition());
    reference.UpdateBestMove(chaser, escaper, margin, extra);
}

class SmallBoardMaps : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SmallBoardMaps, FastMapsAndFilesEqualThePerPairOnes) {
    const TestBoard board = RandomBoard(GetParam(), BoardKind::Small);
    EscaperTestScene scene;
    const std::vector<SceneObject*> obstacles = scene.AddObstacles(board.boxes);
    EscaperScript& fast = scene.AddEscaper(board, obstacles, "Fast");
    EscaperScript& reference = scene.AddEscaper(board, obstacles, "Reference");
    reference.SetMapSearch(EscaperScript::MapSearch::PerPair);

    fast.UpdateDistanceMap();
    // Both escapers write to the same resource name, so the file has to be read before the
    // reference overwrites it.
    const std::optional<std::string> fastPathFile = scene.ReadResource(PATH_FILE);
    reference.UpdateDistanceMap();
    const std::optional<std::string> referencePathFile = scene.ReadResource(PATH_FILE);
    ExpectSameMap(fast.GetDistanceMap(), reference.GetDistanceMap(), "distance");
    ExpectSameMap(*fast.GetPathMap(), *reference.GetPathMap(), "path");
    ASSERT_TRUE(fastPathFile && referencePathFile);
    EXPECT_EQ(*fastPathFile, *referencePathFile);

    // Best moves build on the distances, so this follows the distance maps. Using every free
    // position as the chaser's place covers the whole best-move map.
    for (const Vec3& chaser : fast.GetValidPositions()) {
        fast.UpdateBestMoveMapForChaserPosition(chaser);
        reference.UpdateBestMoveMapForChaserPosition(chaser);
    }
    ExpectSameMap(*fast.GetBestMoveMap(), *reference.GetBestMoveMap(), "best-move");
    // Unlike the path map, the best-move map reaches its file only through this call. As above,
    // the text is read back before the other escaper saves.
    fast.SaveBestMoveMapToLocalFile();
    const std::optional<std::string> fastMoveFile = scene.ReadResource(BEST_MOVE_FILE);
    reference.SaveBestMoveMapToLocalFile();
    const std::optional<std::string> referenceMoveFile = scene.ReadResource(BEST_MOVE_FILE);
    ASSERT_TRUE(fastMoveFile && referenceMoveFile);
    EXPECT_EQ(*fastMoveFile, *referenceMoveFile);
}

// The upper end is excluded, so the seeds are 0 to 169, one board each.
INSTANTIATE_TEST_SUITE_P(Seeds, SmallBoardMaps, ::testing::Range(0u, 170u));

struct BoardCase {
    BoardKind kind = BoardKind::Big;
    uint32_t seed = 0;
};

// The kind is part of the name because both kinds start from seed 0: Big0 and Crowded0 must
// differ, as the test framework demands unique names made of letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<BoardCase>& info) {
    return (info.param.kind == BoardKind::Big ? "Big" : "Crowded") + std::to_string(info.param.seed);
}

std::vector<BoardCase> SampledCases() {
    std::vector<BoardCase> cases;
    for (uint32_t seed = 0; seed < 20; ++seed) cases.push_back({BoardKind::Big, seed});
    for (uint32_t seed = 0; seed < 30; ++seed) cases.push_back({BoardKind::Crowded, seed});
    return cases;
}

class SampledBoardMaps : public ::testing::TestWithParam<BoardCase> {};

TEST_P(SampledBoardMaps, FastMapsEqualPerPairSearchesOnSampledPairs) {
    constexpr int SAMPLED_PAIRS = 60;
    constexpr int SAMPLED_CHASERS = 3;
    constexpr int SAMPLED_ESCAPERS = 40;
    const TestBoard board = RandomBoard(GetParam().seed, GetParam().kind);
    EscaperTestScene scene;
    const std::vector<SceneObject*> obstacles = scene.AddObstacles(board.boxes);
    EscaperScript& fast = scene.AddEscaper(board, obstacles, "Fast");
    // This escaper runs only searches for single pairs, so its maps hold just the sampled entries
    // and are compared key by key, not by size.
    EscaperScript& pairs = scene.AddEscaper(board, obstacles, "PairReference");
    fast.UpdateDistanceMap();
    const std::vector<Vec3>& valid = fast.GetValidPositions();
    // With fewer than two free positions there is no pair to draw, and for an empty list the upper
    // bound size() - 1 below would wrap around.
    if (valid.size() < 2) GTEST_SKIP() << "board without two free positions";
    // The draws are seeded with the board's own seed, so a failing case repeats with the same
    // pairs and positions.
    std::mt19937 dice(GetParam().seed);
    const auto anyValid = [&] { return std::uniform_int_distribution<size_t>(0, valid.size() - 1)(dice); };

    // The all-pairs loop searches each pair from the end that comes first.
    std::set<std::pair<size_t, size_t>> sampled;
    for (int sample = 0; sample < SAMPLED_PAIRS; ++sample) {
        // Up to 60 pairs are tested, since equal ends and repeated pairs are dropped. Draws of 17
        // and 4 become the pair (4, 17), and a later 4 and 17 is then a repeat.
        size_t first = anyValid();
        size_t second = anyValid();
        if (first == second) continue;
        if (first > second) std::swap(first, second);
        if (!sampled.emplace(first, second).second) continue;
        const Vec3& a = valid[first];
        const Vec3& b = valid[second];
        pairs.UpdateDistanceMap(a, b);
        ExpectSameEntry(fast.GetDistanceMap(), pairs.GetDistanceMap(), Utils::GetString(a) + ":" + Utils::GetString(b),
                        "distance");
        // The distance is checked in both directions, but the path only from the earlier end, the
        // one order in which the whole computation stores it.
        ExpectSameEntry(fast.GetDistanceMap(), pairs.GetDistanceMap(), Utils::GetString(b) + ":" + Utils::GetString(a),
                        "distance");
        ExpectSameEntry(
            *fast.GetPathMap(), *pairs.GetPathMap(),
            std::to_string(Utils::GetPositionIndex(a, 5)) + ":" + std::to_string(Utils::GetPositionIndex(b, 5)),
            "path");
    }

    // The per-pair searches run on the same escaper, so they read the same distance map, with
    // a map of their own.
    const SharedBestMoveMap fastMoves = fast.GetBestMoveMap();
    const auto referenceMoves = std::make_shared<BestMoveMap>();
    for (int sample = 0; sample < SAMPLED_CHASERS; ++sample) {
        const Vec3& chaser = valid[anyValid()];
        // The fast engine fills its own map for this chaser first, while that map is still the one
        // attached.
        fast.UpdateBestMoveMapForChaserPosition(chaser);
        fast.SetBestMoveMap(referenceMoves);
        fast.SetMapSearch(EscaperScript::MapSearch::PerPair);
        std::vector<std::string> keys;
        // An escaper position may be drawn twice; the second time its key is usually present
        // already and no new search runs.
        for (int escaperSample = 0; escaperSample < SAMPLED_ESCAPERS; ++escaperSample) {
            const Vec3& escaper = valid[anyValid()];
            ReferenceBestMove(fast, chaser, escaper);
            keys.push_back(EscaperScript::GetBestMoveMapKey(chaser, escaper));
        }
        // Mode and map must both be put back before the next chaser, or the fast results would
        // land in the reference map and be compared with themselves.
        fast.SetMapSearch(EscaperScript::MapSearch::Fast);
        fast.SetBestMoveMap(fastMoves);
        for (const std::string& key : keys) ExpectSameEntry(*fastMoves, *referenceMoves, key, "best-move");
    }
}

// ValuesIn takes the 50 listed cases, 20 big boards and 30 crowded ones, and CaseName labels each
// in the test output.
INSTANTIATE_TEST_SUITE_P(Boards, SampledBoardMaps, ::testing::ValuesIn(SampledCases()), CaseName);

}  // namespace
}  // namespace cornered::testing
