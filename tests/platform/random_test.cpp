#include "platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace cornered {
namespace {

// The numbers a seed gives are part of the game: seeded runs (tests, the win-rates table,
// scripted sessions) must play the same on every build and standard library, so they are
// written down here rather than worked out again.
TEST(Random, ASeedGivesTheSameNumbersOnEveryBuild) {
    Random speeds(1);
    std::vector<int32_t> drawn;
    for (int i = 0; i < 10; ++i) drawn.push_back(speeds.Range(35, 41));
    EXPECT_EQ(drawn, (std::vector<int32_t>{37, 35, 35, 35, 35, 38, 37, 38, 37, 39}));

    Random wide(1);
    drawn.clear();
    for (int i = 0; i < 5; ++i) drawn.push_back(wide.Range(INT32_MIN, INT32_MAX));
    EXPECT_EQ(drawn, (std::vector<int32_t>{1571695815, -972780386, 1852381057, -23619437, -959390549}));
}

TEST(Random, EveryValueOfARangeIsAboutEquallyLikely) {
    Random random(3);
    std::array<int, 5> counts{};
    constexpr int DRAWS = 50'000;
    for (int i = 0; i < DRAWS; ++i) {
        const int32_t value = random.Range(-2, 3);
        ASSERT_TRUE(value >= -2 && value < 3) << value;
        ++counts[static_cast<size_t>(value + 2)];
    }
    for (const int count : counts) {
        EXPECT_NEAR(count, DRAWS / 5, DRAWS / 50) << "each of five values within 10 % of a fifth";
    }
}

}  // namespace
}  // namespace cornered
