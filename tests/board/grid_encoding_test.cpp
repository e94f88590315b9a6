/*
 * Pins down how board positions and moves are turned into text and into indices, and back again. A
 * position is rounded half to even, written as three comma-separated tenths, or numbered by its
 * place on a 23 by 23 grid; a move is looked up by its exact text in a table of five. Bad input
 * has a defined answer throughout: saturation or zero when rounding, the zero vector or zero move
 * when looking up. The Get functions log when they fall back, while the Find functions return
 * nullopt silently. ScopedLogCapture is opened afresh for each bad input, so the line counts
 * belong to that input alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <thread>

#include "board/constants.h"
#include "board/utils.h"
#include "platform/log.h"

namespace cornered {
namespace {

// The expected indices below hold for a step of 5: 23 rows of x from -60 to 50 and 23 columns of z
// from -10 to 100.
constexpr int32_t STEP = Constants::RESOLUTION_FACTOR;
constexpr int32_t BOARD_SIDE = 23;
constexpr int32_t POSITION_COUNT = BOARD_SIDE * BOARD_SIDE;

// Compares within a few float steps, because a value such as 0.1 read back from tenths need not be
// bit-identical to the literal.
void ExpectSameVector(const Vec3& actual, const Vec3& expected, const std::string& context) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << context;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << context;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << context;
}

TEST(RoundToEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float value;
        int32_t expected;
    };
    // The floats just below and just above 2.5 show that only an exact half counts as a tie.
    // Values beyond the 32-bit range stop at its limits and NaN gives 0, where a plain cast would
    // be undefined.
    const std::vector<Case> cases = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {-3.5f, -4},
        {0.5f, 0},
        {-0.5f, 0},
        {1.5f, 2},
        {2.4999998f, 2},
        {2.5000002f, 3},
        {-0.4f, 0},
        {12.6f, 13},
        {-57.4f, -57},
        {0.0f, 0},
        {1e10f, std::numeric_limits<int32_t>::max()},
        {-1e10f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::RoundToEven(c.value), c.expected) << c.value;
}

// The order of the steps differs by axis. x and z are rounded first and then multiplied by ten, so
// -57.4 becomes -57 and then "-570"; y is multiplied first and then rounded, so -2.54 becomes
// -25.4 and then "-25". In the last row the rounded x is already the largest int32_t, so
// multiplying it by ten needs a wider type.
TEST(PositionText, EncodesWholeUnitsOfXAndZAndTenthsOfY) {
    struct Case {
        Vec3 vector;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{-60.0f, -2.5f, -10.0f}, "-600,-25,-100"},
        {{50.0f, -2.5f, 100.0f}, "500,-25,1000"},
        {{0.0f, 0.0f, 0.0f}, "0,0,0"},
        {{5.0f, 0.0f, 0.0f}, "50,0,0"},
        {{0.0f, 0.0f, -5.0f}, "0,0,-50"},
        // Halves go to the even integer in x and z; y keeps its tenth.
        {{-2.5f, -2.5f, 2.5f}, "-20,-25,20"},
        {{3.5f, 0.25f, -3.5f}, "40,2,-40"},
        {{0.4f, -2.5f, 0.0f}, "0,-25,0"},
        {{-0.4f, -2.54f, 0.3f}, "0,-25,0"},
        {{0.6f, -2.5f, 0.0f}, "10,-25,0"},
        {{0.0f, -2.56f, 0.0f}, "0,-26,0"},
        {{12.6f, 1.04f, -57.4f}, "130,10,-570"},
        // 10 x y is taken in 32-bit floats: -0.35f * 10 is exactly -3.5 there, a half.
        {{0.0f, -0.35f, 0.0f}, "0,-4,0"},
        {{-0.0f, -0.0f, -0.0f}, "0,0,0"},
        // Values no board reaches still give a defined text.
        {{1e10f, std::numeric_limits<float>::quiet_NaN(), -1e10f}, "21474836470,0,-21474836480"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::GetString(c.vector), c.text) << c.text;
}

// Encoding loses detail, so the expected vector is the rounded one: 12.6 is written as "130" and
// reads back as 13, while y keeps one decimal, -2.54 coming back as -2.5.
TEST(PositionText, ReadsBackRoundedToTheEncodedResolution) {
    struct Case {
        Vec3 vector;
        Vec3 expected;
    };
    const std::vector<Case> cases = {
        {{-60.0f, -2.5f, -10.0f}, {-60.0f, -2.5f, -10.0f}},
        {{5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}},
        {{12.6f, -2.54f, -57.4f}, {13.0f, -2.5f, -57.0f}},
        {{-2.5f, 0.25f, 2.5f}, {-2.0f, 0.2f, 2.0f}},
    };
    for (const Case& c : cases) {
        const std::string text = Utils::GetString(c.vector);
        ExpectSameVector(Utils::GetVector3(text), c.expected, text);
    }
}

// Each part is a decimal number of tenths, so "1e2" is 100 and reads as 10. A sign, an exponent,
// or a missing digit on one side of the point is accepted, and whatever follows a third comma is
// ignored without a log line.
TEST(PositionText, ParsesDecimalParts) {
    struct Case {
        std::string text;
        Vec3 expected;
    };
    const std::vector<Case> cases = {
        {"-600,-25,-100", {-60.0f, -2.5f, -10.0f}},
        {"500,-25,1000", {50.0f, -2.5f, 100.0f}},
        {"0,0,0", {0.0f, 0.0f, 0.0f}},
        {"1,2,3,4", {0.1f, 0.2f, 0.3f}},
        {"1,2,3,", {0.1f, 0.2f, 0.3f}},
        {"1,2,3,junk", {0.1f, 0.2f, 0.3f}},
        {"+50,0,-0", {5.0f, 0.0f, 0.0f}},
        {"12.5,.5,5.", {1.25f, 0.05f, 0.5f}},
        {"1e2,-2.5E1,1000000000000000000000", {10.0f, -2.5f, 1e20f}},
    };
    for (const Case& c : cases) {
        ScopedLogCapture log;
        ExpectSameVector(Utils::GetVector3(c.text), c.expected, c.text);
        EXPECT_TRUE(log.Lines().empty()) << c.text;
    }
}

// One bad part spoils the whole vector: "1,2,3x" gives zero, not the two parts that did parse.
// Spaces, hexadecimal, inf, nan and numbers too large for a float all count as malformed.
TEST(PositionText, MalformedTextIsLoggedOnceAndReadsAsZero) {
    const std::vector<std::string> cases = {
        "",        "1,2",     "1,2,",     ",,",       "1,,3",  "a,2,3",  "1,2,3x",    " 1,2,3",  "1,2,3 ",
        "1,2,inf", "nan,0,0", "0x10,0,0", "1e99,0,0", "-,0,0", "1e,0,0", "1.2.3,0,0", "--1,0,0",
    };
    for (const std::string& text : cases) {
        ScopedLogCapture log;
        EXPECT_EQ(Utils::GetVector3(text), Vec3()) << text;
        ASSERT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_TRUE(log.Contains("GetVector3")) << text;
    }
}

// The axis differences are added, y included: from (1, 2, 3) to (4, 0, -1) that is 3 + 2 + 4 = 9.
// Both argument orders are tried, so a missing absolute value would show.
TEST(Distance, IsManhattan) {
    struct Case {
        Vec3 point1;
        Vec3 point2;
        float expected;
    };
    const std::vector<Case> cases = {
        {{1.0f, 2.0f, 3.0f}, {4.0f, 0.0f, -1.0f}, 9.0f},  {{-60.0f, -2.5f, -10.0f}, {50.0f, -2.5f, 100.0f}, 220.0f},
        {{0.0f, -2.5f, 0.0f}, {0.0f, -2.5f, 0.0f}, 0.0f}, {{-5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, -5.0f}, 20.0f},
        {{0.5f, 0.25f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.75f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Utils::GetDistance(c.point1, c.point2), c.expected);
        EXPECT_FLOAT_EQ(Utils::GetDistance(c.point2, c.point1), c.expected);
    }
}

// x and z are rounded to whole units and then cut to a multiple of 5 toward zero, so -57.4 goes to
// -57 and then -55, not -60. Rounding first matters near a grid line: 9.6 becomes 10 and stays
// there, while 9.4 becomes 9 and drops to 5. y is not snapped to the grid, only rounded to a
// tenth.
TEST(RoundedPosition, RoundsThenSnapsTowardZero) {
    struct Case {
        Vec3 position;
        Vec3 expected;
    };
    const std::vector<Case> cases = {
        {{-57.4f, -2.5f, 12.6f}, {-55.0f, -2.5f, 10.0f}},   {{9.6f, -2.5f, 9.4f}, {10.0f, -2.5f, 5.0f}},
        {{-60.0f, -2.5f, 100.0f}, {-60.0f, -2.5f, 100.0f}}, {{2.5f, -2.54f, -7.5f}, {0.0f, -2.5f, -5.0f}},
        {{-4.4f, 0.06f, -4.6f}, {0.0f, 0.1f, -5.0f}},       {{4.6f, -2.46f, 14.4f}, {5.0f, -2.5f, 10.0f}},
    };
    for (const Case& c : cases) {
        ExpectSameVector(Utils::GetRoundedPosition(c.position, STEP), c.expected, Utils::GetString(c.position));
    }
}

// The index is 23 * (x + 60) / 5 + (z + 10) / 5. The origin gives 23 * 12 + 2 = 278, and the far
// corner (50, 100) gives 23 * 22 + 22 = 528.
TEST(PositionIndex, NumbersRowsByXAndColumnsByZ) {
    struct Case {
        Vec3 position;
        int32_t index;
    };
    const std::vector<Case> cases = {
        {{-60.0f, -2.5f, -10.0f}, 0},
        {{50.0f, -2.5f, 100.0f}, 528},
        {{-55.0f, -2.5f, -10.0f}, 23},
        {{-60.0f, -2.5f, -5.0f}, 1},
        {{0.0f, -2.5f, 0.0f}, 278},
        {{-40.0f, -2.5f, -10.0f}, 92},
        // y does not enter the index, and x and z are rounded first.
        {{0.4f, 7.0f, -0.3f}, 278},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::GetPositionIndex(c.position, STEP), c.index) << Utils::GetString(c.position);
        // The index carries no height and the way back fills in MIN_Y, so only rows at that height
        // can return to where they started.
        if (c.position.y == Constants::MIN_Y) {
            ExpectSameVector(Utils::GetVectorFromPositionIndex(c.index, STEP), c.position, std::to_string(c.index));
        }
    }
}

TEST(PositionIndex, RoundTripsEveryBoardPosition) {
    std::set<int32_t> seen;
    for (int32_t x = Constants::MIN_X; x <= Constants::MAX_X; x += STEP) {
        for (int32_t z = Constants::MIN_Z; z <= Constants::MAX_Z; z += STEP) {
            const Vec3 position(static_cast<float>(x), Constants::MIN_Y, static_cast<float>(z));
            const int32_t index = Utils::GetPositionIndex(position, STEP);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, POSITION_COUNT);
            seen.insert(index);
            const Vec3 back = Utils::GetVectorFromPositionIndex(index, STEP);
            // Exact equality is right here: board coordinates are whole numbers and the height
            // -2.5 has an exact float form.
            ASSERT_EQ(back, position) << index;
            ASSERT_EQ(Utils::GetVector3(Utils::GetString(position)), position) << index;
        }
    }
    // With all indices between 0 and 528, 529 distinct ones mean that no two positions share an
    // index and none is left unused.
    EXPECT_EQ(seen.size(), static_cast<size_t>(POSITION_COUNT));
}

// A step of 0 would divide by zero and a negative one would flip the grid, so both give the same
// results as the step of 5. Three calls are made, each logging one line.
TEST(PositionIndex, NonPositiveGridStepIsLoggedAndTheStandardStepUsed) {
    for (const int32_t badStep : {0, -5}) {
        ScopedLogCapture log;
        EXPECT_EQ(Utils::GetPositionIndex({0.0f, -2.5f, 0.0f}, badStep), 278);
        EXPECT_EQ(Utils::GetVectorFromPositionIndex(92, badStep), Vec3(-40.0f, -2.5f, -10.0f));
        EXPECT_EQ(Utils::GetRoundedPosition({12.6f, -2.5f, 9.4f}, badStep), Vec3(10.0f, -2.5f, 5.0f));
        EXPECT_EQ(log.Lines().size(), 3u) << badStep;
    }
}

struct MoveRow {
    int32_t index;
    std::string text;
    Vec3 vector;
};

const std::vector<MoveRow>& MoveRows() {
    // A function-local static is initialised once even when threads arrive together, which the
    // threaded test below relies on.
    static const std::vector<MoveRow> rows = {
        {0, "-50,0,0", {-5.0f, 0.0f, 0.0f}}, {1, "50,0,0", {5.0f, 0.0f, 0.0f}}, {2, "0,0,-50", {0.0f, 0.0f, -5.0f}},
        {3, "0,0,50", {0.0f, 0.0f, 5.0f}},   {4, "0,0,0", {0.0f, 0.0f, 0.0f}},
    };
    return rows;
}

TEST(MoveTables, HoldTheFiveMovesBothWays) {
    ScopedLogCapture log;
    // The repeats check that later lookups give the same answers as the first.
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (const MoveRow& row : MoveRows()) {
            EXPECT_EQ(Utils::GetString(row.vector), row.text);
            EXPECT_EQ(Utils::GetMoveIndex(row.text), row.index);
            EXPECT_EQ(Utils::FindMoveIndex(row.text), row.index);
            EXPECT_EQ(Utils::GetMoveFromMoveIndex(row.index), row.text);
            EXPECT_EQ(Utils::FindMoveFromMoveIndex(row.index), row.text);
            EXPECT_EQ(Utils::GetVector3(Utils::GetMoveFromMoveIndex(row.index)), row.vector);
        }
    }
    EXPECT_TRUE(log.Lines().empty());
}

// The lookup is by exact text, not by parsed value: "-50,0,0,0" would parse as the left move in
// GetVector3 but is unknown here, as is "50,0,0 " with its trailing space. The logging variant
// falls back to 4, the index of "0,0,0".
TEST(MoveTables, UnknownMoveTextIsLoggedAndReadsAsTheZeroMove) {
    for (const std::string text : {"0,0,5", "", "50,0,0 ", "100,0,0", "-50,0,0,0", "0,-25,0"}) {
        ScopedLogCapture log;
        EXPECT_EQ(Utils::FindMoveIndex(text), std::nullopt) << text;
        EXPECT_TRUE(log.Lines().empty()) << text;
        EXPECT_EQ(Utils::GetMoveIndex(text), 4) << text;
        EXPECT_EQ(log.Lines().size(), 1u) << text;
    }
}

TEST(MoveTables, BadMoveIndexIsLoggedAndGivesTheZeroMove) {
    // -1 and 5 sit just outside the valid range 0 to 4, and the extremes of int32_t would expose
    // index arithmetic that wraps round.
    for (const int32_t index : {-1, 5, 529, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        ScopedLogCapture log;
        EXPECT_EQ(Utils::FindMoveFromMoveIndex(index), std::nullopt) << index;
        EXPECT_TRUE(log.Lines().empty()) << index;
        EXPECT_EQ(Utils::GetMoveFromMoveIndex(index), "0,0,0") << index;
        EXPECT_EQ(log.Lines().size(), 1u) << index;
    }
}

TEST(MoveTables, AnswerTheSameFromSeveralThreadsAtFirstUse) {
    constexpr int THREAD_COUNT = 4;
    // Each thread adds only to its own element and the vector never changes size, so no lock is
    // needed; the counts are read once all threads have been joined.
    std::vector<int> failures(THREAD_COUNT, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREAD_COUNT; ++t) {
        threads.emplace_back([t, &failures] {
            for (int repeat = 0; repeat < 200; ++repeat) {
                for (const MoveRow& row : MoveRows()) {
                    if (Utils::FindMoveIndex(row.text) != row.index) ++failures[t];
                    if (Utils::FindMoveFromMoveIndex(row.index) != row.text) ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < THREAD_COUNT; ++t) EXPECT_EQ(failures[t], 0) << t;
}

}  // namespace
}  // namespace cornered
