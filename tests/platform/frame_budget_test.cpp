// A frame's budget for a long job from the frame before: the full budget where the drawing
// costs the main thread little (a phone) or where the frame runs long whatever the work (a
// slow browser); what is left of the target frame where the drawing holds the frame up. And
// the pieces a budget runs.
#include "platform/frame_budget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace cornered::testing {
namespace {

using std::chrono::microseconds;

constexpr microseconds MOST{25'000};

TEST(FrameBudget, TheWorkGetsWhatTheRestOfTheFrameLeavesOfTheTarget) {
    struct Case {
        const char* what;
        microseconds lastFrame;
        microseconds lastFrameWork;
        microseconds most;
        microseconds budget;
    };
    const std::vector<Case> cases = {
        {"a phone drawing on its GPU: two vsyncs for the full budget", microseconds(33'333), MOST, MOST, MOST},
        {"a phone's first loading frame", microseconds(16'667), microseconds(0), MOST, MOST},
        {"drawing of 42 ms: the full budget made a 67 ms frame", microseconds(66'667), MOST, MOST,
         microseconds(10'000)},
        {"drawing of 40 ms", microseconds(50'000), microseconds(10'000), MOST, microseconds(10'000)},
        {"drawing of 30 ms", microseconds(40'000), microseconds(10'000), MOST, microseconds(20'000)},
        {"drawing of 23 ms", microseconds(33'333), microseconds(10'000), MOST, MOST},
        {"the first loading frame after a 50 ms frame of drawing", microseconds(50'000), microseconds(0), MOST,
         microseconds(10'000)},
        {"drawing alone over the target: the frame is long anyway", microseconds(100'000), MOST, MOST, MOST},
        {"drawing just over the target", microseconds(51'000), microseconds(0), MOST, MOST},
        {"a budget below the least one", microseconds(66'667), MOST, microseconds(300), microseconds(300)},
        {"no budget at all", microseconds(66'667), MOST, microseconds(0), microseconds(0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameBudget::ForFrame(c.lastFrame, c.lastFrameWork, c.most), c.budget) << c.what;
    }
}

TEST(FrameBudget, TheLeastBudgetIsNeverMoreThanTheMost) {
    EXPECT_EQ(FrameBudget::Least(MOST), FrameBudget::LEAST);
    EXPECT_EQ(FrameBudget::Least(microseconds(300)), microseconds(300));
}

TEST(FrameBudget, PiecesRunUntilTheJobIsCompleteOrTheBudgetIsSpent) {
    struct Case {
        const char* what;
        SteadyDuration budget;
        int piecesInJob;
        int piecesRun;
        bool complete;
    };
    const std::vector<Case> cases = {
        {"no budget: one piece all the same", SteadyDuration::zero(), 5, 1, false},
        {"no budget, a job of one piece", SteadyDuration::zero(), 1, 1, true},
        {"a budget that outlasts the job: no piece after the last", std::chrono::hours(1), 5, 5, true},
    };
    for (const Case& c : cases) {
        int run = 0;
        const bool complete =
            RunPiecesWithin(std::chrono::steady_clock::now(), c.budget, [&] { return ++run >= c.piecesInJob; });
        EXPECT_EQ(run, c.piecesRun) << c.what;
        EXPECT_EQ(complete, c.complete) << c.what;
    }
}

}  // namespace
}  // namespace cornered::testing
