// The match flow on its own, on times of the test's choosing: the chase time over several
// holds, and the ends of a match.
#include <gtest/gtest.h>

#include "board/game_status.h"
#include "match/match_flow.h"
#include "match/match_widgets.h"

namespace cornered {
namespace {

// Play begins at 6 s, in the first frame after the countdown of a match started at 0 s.
MatchFlow FlowInPlay() {
    const MatchWidgets none;
    MatchFlow flow;
    flow.Reset();
    flow.StartCountdown(0.0f, false, none);
    for (const float now : {2.5f, 3.5f, 4.5f, 6.0f}) flow.AdvanceCountdown(now, false, none);
    return flow;
}

TEST(MatchFlowPart, TheChaseTimeLeavesOutEveryHoldAndASecondPauseAddsNothing) {
    MatchFlow flow = FlowInPlay();
    ASSERT_EQ(flow.Status(), GAME_IN_PLAY);
    struct Hold {
        float from;
        float to;
    };
    for (const Hold hold : {Hold{7.0f, 10.0f}, Hold{11.0f, 11.5f}, Hold{15.0f, 25.0f}}) {
        flow.Pause(hold.from);
        flow.Pause(hold.from + 0.25f);
        flow.Unpause(hold.to);
    }
    flow.UpdateChaseTimer(26.0f, nullptr);
    EXPECT_EQ(flow.ChaseTime(), 6.5f);  // 1 + 1 + 3.5 + 1 s of play
}

TEST(MatchFlowPart, AnEndedMatchKeepsItsEndAndItsTime) {
    for (const int32_t end : {GAME_WON, GAME_LOST}) {
        MatchFlow flow = FlowInPlay();
        flow.UpdateChaseTimer(9.0f, nullptr);
        EXPECT_TRUE(flow.End(end));
        EXPECT_FALSE(flow.End(end == GAME_WON ? GAME_LOST : GAME_WON));
        flow.Pause(10.0f);
        flow.Unpause(11.0f);
        EXPECT_EQ(flow.Status(), end);
        EXPECT_EQ(flow.ChaseTime(), 3.0f);
    }
}

}  // namespace
}  // namespace cornered
