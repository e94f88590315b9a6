// The hints of the first levels, over consecutive matches of a player who never uses an aid:
// their subjects take turns, one hint a match, each for five seconds of play.
#include <gtest/gtest.h>

#include <array>

#include "board/constants.h"
#include "match/game_manager_script.h"
#include "scenes/chase_scene_names.h"
#include "scenes/menu_scene_names.h"
#include "tests/scenarios/chase_story.h"

namespace cornered::scenarios {
namespace {

using Names = ChaseSceneNames;

constexpr std::array<const char*, 3> HINTS = {Names::SPEED_UP_EDUCATION, Names::SLOW_DOWN_EDUCATION,
                                              Names::VIEW_ANGLE_EDUCATION};

// The one hint shown, or "" when none is; "several" when more than one is.
std::string ShownHint(ChaseStory& story) {
    std::string shown;
    for (const char* hint : HINTS) {
        if (!story.Player().IsActive(hint)) continue;
        if (!shown.empty()) return "several";
        shown = hint;
    }
    return shown;
}

// Ends the match the way the player of match `index` does: through the back dialog to the
// main menu and Play, or by letting the escaper out and playing again.
void LeaveAndPlayAgain(ChaseStory& story, int index) {
    HeadlessSession& player = story.Player();
    if (index % 2 == 0) {
        player.SetKey(Key::Escape, true);
        story.Frames(1);
        player.SetKey(Key::Escape, false);
        player.Click(Names::YES_BUTTON);
        ASSERT_EQ(story.SceneName(), Constants::MAIN_MENU_SCENE);
        story.Frames(1);
        player.Click(MenuSceneNames::PLAY_BUTTON);
    } else {
        // The escaper is put beside the exit, so the match is lost at once.
        story.PutEscaperAtExit(Names::ESCAPER);
        story.RunUntilStatus(GameManagerScript::GAME_LOST, 1.0);
        player.Click(Names::PLAY_AGAIN_BUTTON);
    }
    ASSERT_EQ(story.SceneName(), "ChaseScene_Level1");
    story.Frames(1);
}

TEST(HintsStory, FiveMatchesShowSpeedUpSlowDownViewAngleSpeedUpSlowDown) {
    ChaseStory story;
    story.StoreReturningPlayer(1, 3);
    story.OpenLevel(1);
    const std::array<const char*, 5> expected = {Names::SPEED_UP_EDUCATION, Names::SLOW_DOWN_EDUCATION,
                                                 Names::VIEW_ANGLE_EDUCATION, Names::SPEED_UP_EDUCATION,
                                                 Names::SLOW_DOWN_EDUCATION};
    for (size_t match = 0; match < expected.size(); ++match) {
        SCOPED_TRACE("match " + std::to_string(match + 1));
        story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 2.0);
        EXPECT_EQ(ShownHint(story), "") << "no hint during the countdown";
        story.WaitForPlay();
        EXPECT_EQ(ShownHint(story), expected[match]);
        EXPECT_EQ(story.Settings().GetInt(Constants::LAST_SHOWN_EDUCATIONAl_TEXT_INDEX, -1),
                  static_cast<int>(match % HINTS.size()));
        if (match == 0) {
            // The hint hides after five seconds of play.
            ASSERT_GT(story.SecondsBeforeAnyEscape(Names::ESCAPER), 5.1) << "the match lasts past the hint";
            const double shownAt = story.Now();
            ASSERT_TRUE(story.RunUntil([&] { return ShownHint(story).empty(); }, 6.0));
            EXPECT_GT(story.Now() - shownAt, 5.0);
            EXPECT_LE(story.Now() - shownAt, 5.0 + 2 * StoryOptions::FRAME_TIME);
        }
        LeaveAndPlayAgain(story, static_cast<int>(match));
    }
    EXPECT_EQ(story.Settings().GetInt(Constants::TOTAL_VIEW_ANGLES_USED), 0) << "the set-up is not a use of the slider";
}

TEST(HintsStory, AnAidUsedThreeTimesLosesItsTurnAndTheNextSubjectFollows) {
    ChaseStory story;
    story.StoreReturningPlayer(1, 3);
    story.Settings().SetInt(Constants::TOTAL_SPEED_UPS_USED, 3);
    story.OpenLevel(1);
    story.WaitForPlay();
    EXPECT_EQ(ShownHint(story), "");
    EXPECT_EQ(story.Settings().GetInt(Constants::LAST_SHOWN_EDUCATIONAl_TEXT_INDEX, -1), 0) << "the turn passes";
    LeaveAndPlayAgain(story, 1);
    story.WaitForPlay();
    EXPECT_EQ(ShownHint(story), Names::SLOW_DOWN_EDUCATION);
}

TEST(HintsStory, UsingAnAidHidesTheHintAtOnce) {
    ChaseStory story;
    story.StoreReturningPlayer(1, 3);
    story.OpenLevel(1);
    story.WaitForPlay();
    ASSERT_EQ(ShownHint(story), Names::SPEED_UP_EDUCATION);
    story.Player().Click(Names::SLOW_DOWN_BUTTON);
    EXPECT_EQ(ShownHint(story), "");
}

}  // namespace
}  // namespace cornered::scenarios
