// The play report's numbers: the Wilson interval against values worked out by hand, and the
// round bin widths of the chase-time distributions.
#include "design/play_statistics.h"

#include <gtest/gtest.h>

namespace cornered {
namespace {

TEST(PlayStatistics, WilsonIntervalsAtNinetyFivePerCent) {
    // Each row gives wins, trials and the expected bounds. With 0 of 10 the upper bound is z²/(n +
    // z²) = 3.84 / 13.84 = 0.2775 for z = 1.96, and 10 of 10 mirrors it. No trials at all must
    // give the whole range 0 to 1, not a division by zero.
    struct Case {
        int wins;
        int trials;
        double low;
        double high;
    };
    const Case cases[] = {
        {5, 10, 0.2366, 0.7634}, {0, 10, 0.0, 0.2775}, {10, 10, 0.7225, 1.0},
        {1, 20, 0.0089, 0.2361}, {0, 0, 0.0, 1.0},     {95, 100, 0.8882, 0.9785},
    };
    for (const Case& c : cases) {
        const Interval interval = WilsonInterval(c.wins, c.trials);
        EXPECT_NEAR(interval.low, c.low, 5e-4) << c.wins << "/" << c.trials;
        EXPECT_NEAR(interval.high, c.high, 5e-4) << c.wins << "/" << c.trials;
    }
}

TEST(PlayStatistics, BinWidthsAreRoundAndCoverTheLongestValue) {
    // A longest value of zero still has to give a usable width, not zero.
    EXPECT_EQ(RoundBinWidth(0.0, 12), 1.0);
    EXPECT_EQ(RoundBinWidth(11.9, 12), 1.0);
    EXPECT_EQ(RoundBinWidth(12.0, 12), 2.0);  // 12 itself needs a thirteenth bin of 1
    // Twelve bins of 2 end at 24, short of 25, so the next round width is 5.
    EXPECT_EQ(RoundBinWidth(25.0, 12), 5.0);
    // Widths below 1 are round too: 0.37 / 12 is about 0.031, which goes up to 0.05.
    EXPECT_EQ(RoundBinWidth(0.37, 12), 0.05);
    EXPECT_EQ(RoundBinWidth(179.0, 12), 20.0);
}

TEST(PlayStatistics, MatchesGroupByLevelInOrder) {
    // Level 7 comes first and twice, so the test sees both the sorting and the merging. Its match
    // that was left belongs to the group but is not finished.
    const std::vector<MatchRecord> records = {
        {7, MatchEnd::Won, 3.0f, 0, 0, {}}, {2, MatchEnd::Lost, 1.0f, 0, 0, {}}, {7, MatchEnd::Left, 1.0f, 0, 0, {}}};
    const std::vector<LevelMatches> levels = GroupByLevel(records);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].level, 2);
    EXPECT_EQ(levels[1].level, 7);
    EXPECT_EQ(levels[1].Count(MatchEnd::Won), 1);
    EXPECT_EQ(levels[1].Finished(), 1);
}

}  // namespace
}  // namespace cornered
