// How matches end: a loss by escape with its two buttons, and a level with two escapers won
// by two catches with the caught message between them.
#include <gtest/gtest.h>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "board/utils.h"
#include "escaper/escaper_script.h"
#include "match/game_manager_script.h"
#include "scenes/chase_scene_names.h"
#include "tests/scenarios/chase_story.h"

namespace cornered::scenarios {
namespace {

using Names = ChaseSceneNames;

TEST(MatchEndStory, AnEscapeLosesThenPlayAgainRestartsTheLevelAndMainMenuLeavesIt) {
    ChaseStory story;
    story.StoreReturningPlayer(2, 2);
    story.OpenLevel(2);
    HeadlessSession& player = story.Player();
    story.WaitForPlay();

    // The chaser never moves: the escaper runs its planned way to the exit.
    const std::string start = Utils::GetString(story.Object(Names::ESCAPER).Position());
    story.RunUntilStatus(GameManagerScript::GAME_LOST, 120.0);
    EXPECT_NE(Utils::GetString(story.Object(Names::ESCAPER).Position()), start);
    EXPECT_TRUE(player.IsActive(Names::YOU_LOST_TEXT));
    EXPECT_TRUE(player.IsActive(Names::PLAY_AGAIN_BUTTON));
    EXPECT_TRUE(player.IsActive(Names::MAIN_MENU_BUTTON));
    EXPECT_FALSE(player.IsActive(Names::YOU_WON_TEXT));
    EXPECT_EQ(story.Settings().GetInt(Constants::MAX_UNLOCKED_LEVEL), 2);
    EXPECT_EQ(story.Settings().GetInt(Constants::SELECTED_LEVEL), 2);
    ASSERT_EQ(story.MatchReports().size(), 1u);
    const AnalyticsParameters lost = story.MatchReports()[0];
    EXPECT_EQ(ReportValue(lost, AnalyticsConstants::GAME_STATUS), "GAME_LOST");
    EXPECT_EQ(ReportValue(lost, AnalyticsConstants::ANY_CAUGHT), "False");
    EXPECT_EQ(player.LabelText(Names::CHASE_TIME_TEXT),
              "Chase Time: " + ReportValue(lost, AnalyticsConstants::CHASE_TIME) + " s");
    // The escaped escaper celebrates where it stands; the match is over.
    story.Frames(64);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_LOST);

    player.Click(Names::PLAY_AGAIN_BUTTON);
    EXPECT_EQ(story.SceneName(), "ChaseScene_Level2");
    story.Frames(1);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_NOT_STARTED);
    EXPECT_FALSE(player.IsActive(Names::YOU_LOST_TEXT));
    EXPECT_FALSE(player.IsActive(Names::PLAY_AGAIN_BUTTON));
    EXPECT_EQ(Utils::GetString(story.Object(Names::ESCAPER).Position()), start);

    // The second match is lost at once: the escaper is put beside the exit when play begins.
    story.WaitForPlay();
    story.PutEscaperAtExit(Names::ESCAPER);
    story.Frames(1);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_LOST);
    ASSERT_TRUE(player.IsActive(Names::MAIN_MENU_BUTTON));
    player.Click(Names::MAIN_MENU_BUTTON);
    EXPECT_EQ(story.SceneName(), Constants::MAIN_MENU_SCENE);
    story.Frames(2);
    EXPECT_EQ(story.MatchReports().size(), 2u) << "leaving after a loss sends nothing more";
}

TEST(MatchEndStory, CaughtAndEscapedInOneFrameStaysLostForGood) {
    // Level 2 has one escaper, level 6 two; each highest unlocked level is its own.
    for (const int32_t level : {2, 6}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ChaseStory story;
        story.StoreReturningPlayer(level, level);
        story.OpenLevel(level);
        HeadlessSession& player = story.Player();
        story.WaitForPlay();
        story.Frames(8);

        // Beside the exit and with the chaser next to it: its next step is caught and escaped.
        story.PutEscaperAtExit(Names::ESCAPER);
        story.PutChaserNextTo(Names::ESCAPER);
        story.Frames(1);
        ASSERT_EQ(story.Status(), GameManagerScript::GAME_LOST);
        ASSERT_TRUE(story.Escaper().IsCaught());
        const std::string chaseTime = player.LabelText(Names::CHASE_TIME_TEXT);

        // Longer than a caught message would last: the loss stands, with nothing of a catch.
        const bool leftTheLoss = story.RunUntil(
            [&] {
                return story.Status() != GameManagerScript::GAME_LOST || player.IsActive(Names::CAUGHT_TEXT) ||
                       player.IsActive(Names::APPLAUSE_SOUND) || !player.IsActive(Names::ESCAPER);
            },
            EscaperScript::CAUGHT_MESSAGE_SHOW_TIME + 2.0);
        EXPECT_FALSE(leftTheLoss) << "status " << story.Status();
        EXPECT_EQ(player.LabelText(Names::CHASE_TIME_TEXT), chaseTime);
        EXPECT_TRUE(player.IsActive(Names::YOU_LOST_TEXT));

        // The other escaper stands where the loss left it; a chaser beside it catches nothing.
        if (level == 6) {
            story.PutChaserNextTo(Names::SECOND_ESCAPER);
            story.Frames(2);
            EXPECT_EQ(story.Status(), GameManagerScript::GAME_LOST);
            EXPECT_FALSE(player.IsActive(Names::YOU_WON_TEXT));
        }
        ASSERT_EQ(story.MatchReports().size(), 1u);
        EXPECT_EQ(ReportValue(story.MatchReports()[0], AnalyticsConstants::GAME_STATUS), "GAME_LOST");
        EXPECT_EQ(story.Settings().GetInt(Constants::MAX_UNLOCKED_LEVEL), level) << "nothing is unlocked";
        EXPECT_EQ(story.Settings().GetInt(Constants::SELECTED_LEVEL), level);

        // The back key after a loss leaves for the main menu.
        player.SetKey(Key::Escape, true);
        story.Frames(1);
        player.SetKey(Key::Escape, false);
        EXPECT_EQ(story.SceneName(), Constants::MAIN_MENU_SCENE);
        EXPECT_EQ(story.MatchReports().size(), 1u);
    }
}

TEST(MatchEndStory, TwoEscapersTheFirstCatchHoldsTheMatchForItsMessageTheSecondWins) {
    ChaseStory story;
    story.StoreReturningPlayer(6, 6);
    story.OpenLevel(6);
    HeadlessSession& player = story.Player();
    story.WaitForPlay();
    story.Frames(64);
    ASSERT_FALSE(story.ActiveObjectsNamed("EscaperPathSegment").empty()) << "the path is highlighted in play";

    // Catches come at chosen moments: the chaser is put beside an escaper.
    story.PutChaserNextTo(Names::ESCAPER);
    story.Frames(1);
    const double caughtAt = story.Now();
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
    EXPECT_TRUE(player.IsActive(Names::CAUGHT_TEXT));
    EXPECT_FALSE(player.IsActive(Names::YOU_WON_TEXT));
    EXPECT_TRUE(story.MatchReports().empty());
    const float chaseTimeAtCatch = story.Controller().ChaseTime();
    const std::string secondAtCatch = Utils::GetString(story.Object(Names::SECOND_ESCAPER).Position());

    story.Frames(2);
    EXPECT_TRUE(player.IsActive(Names::APPLAUSE_SOUND));
    EXPECT_FALSE(player.IsActive(Names::CHASE_MUSIC));

    // The message shows for five seconds; then that escaper, its glow and its path go. The
    // other escaper stands while the match is held (in the frame play resumes it may move on).
    bool secondWaited = true;
    ASSERT_TRUE(story.RunUntil(
        [&] {
            if (story.Status() == GameManagerScript::GAME_IN_PLAY) return true;
            secondWaited =
                secondWaited && Utils::GetString(story.Object(Names::SECOND_ESCAPER).Position()) == secondAtCatch;
            return false;
        },
        6.0));
    EXPECT_GT(story.Now() - caughtAt, EscaperScript::CAUGHT_MESSAGE_SHOW_TIME);
    EXPECT_LE(story.Now() - caughtAt, EscaperScript::CAUGHT_MESSAGE_SHOW_TIME + 2 * StoryOptions::FRAME_TIME);
    EXPECT_FALSE(player.IsActive(Names::CAUGHT_TEXT));
    EXPECT_FALSE(player.IsActive(Names::ESCAPER));
    EXPECT_FALSE(player.IsActive("EscaperBlueGlow"));
    EXPECT_TRUE(story.ActiveObjectsNamed("EscaperPathSegment").empty());
    EXPECT_TRUE(player.IsActive(Names::CHASE_MUSIC));
    EXPECT_FALSE(player.IsActive(Names::APPLAUSE_SOUND));
    EXPECT_TRUE(secondWaited) << "the other escaper waits during the message";
    EXPECT_FLOAT_EQ(story.Controller().ChaseTime(), chaseTimeAtCatch) << "the message is not chase time";

    story.Frames(32);
    EXPECT_NE(Utils::GetString(story.Object(Names::SECOND_ESCAPER).Position()), secondAtCatch);
    story.PutChaserNextTo(Names::SECOND_ESCAPER);
    story.Frames(1);
    const double wonAt = story.Now();
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_WON);
    EXPECT_TRUE(player.IsActive(Names::YOU_WON_TEXT));
    EXPECT_FALSE(player.IsActive(Names::CAUGHT_TEXT));
    EXPECT_EQ(story.Settings().GetInt(Constants::MAX_UNLOCKED_LEVEL), 7);
    EXPECT_EQ(story.Settings().GetInt(Constants::SELECTED_LEVEL), 7);
    ASSERT_EQ(story.MatchReports().size(), 1u);
    EXPECT_EQ(ReportValue(story.MatchReports()[0], AnalyticsConstants::GAME_STATUS), "GAME_WON");
    EXPECT_EQ(ReportValue(story.MatchReports()[0], AnalyticsConstants::ANY_CAUGHT), "True");
    EXPECT_EQ(ReportValue(story.MatchReports()[0], AnalyticsConstants::SELECTED_LEVEL), "7");

    ASSERT_TRUE(story.RunUntil([&] { return story.SceneName() == Constants::LEVELS_SCENE; }, 11.0));
    EXPECT_GT(story.Now() - wonAt, 10.0);
}

}  // namespace
}  // namespace cornered::scenarios
