// Holding the match: the back dialog, the speed aids running on through a pause, and the
// options panel with its path-highlighting check box.
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "chaser/chaser_script.h"
#include "escaper/escaper_script.h"
#include "match/game_manager_script.h"
#include "platform/data_folder.h"
#include "platform/settings_store.h"
#include "platform/widgets/widgets.h"
#include "scenes/chase_scene_names.h"
#include "tests/scenarios/chase_story.h"

namespace cornered::scenarios {
namespace {

using Names = ChaseSceneNames;

// Path segments of the first escaper only; those of the second escaper have a name of their own,
// so hiding both paths takes two checks.
constexpr const char* PATH_SEGMENT = "EscaperPathSegment";
// Used both ways: cut off the label to read its number, and put before a reported time to rebuild
// the label's text.
constexpr const char* CHASE_TIME_PREFIX = "Chase Time: ";

// The seconds the chase time label shows.
float ShownChaseTime(ChaseStory& story) {
    // The prefix is cut by length, not compared, so a label shorter than its 12 characters makes
    // substr throw. From "Chase Time: 2 s" it leaves "2 s", and strtof stops at the space and
    // returns 2.
    const std::string text = story.Player().LabelText(Names::CHASE_TIME_TEXT);
    return std::strtof(text.substr(std::string(CHASE_TIME_PREFIX).size()).c_str(), nullptr);
}

// Takes frames + 1 frames in all, because one more runs after the key is up. Callers that add up
// chase time must count that frame too.
void PressEscape(ChaseStory& story, int frames) {
    story.Player().SetKey(Key::Escape, true);
    story.Frames(frames);
    story.Player().SetKey(Key::Escape, false);
    story.Frames(1);
}

TEST(PauseStory, TheBackDialogNoResumesTheChaseYesLeavesAndReportsThePause) {
    ChaseStory story;
    story.StoreReturningPlayer(1, 1);
    story.OpenLevel(1);
    HeadlessSession& player = story.Player();

    // The countdown already has the status GAME_PAUSED, so that status alone does not prove the
    // dialog is open; the dialog itself has to be checked.
    story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 2.0);
    PressEscape(story, 3);
    EXPECT_FALSE(player.IsActive(Names::BACK_BUTTON_DIALOG)) << "not during the countdown";

    story.WaitForPlay();
    // Only frames in play bring the escaper nearer the exit. The story plays twice 64 frames, 2 s,
    // plus a few for keys and clicks, and the time in the dialog is free.
    ASSERT_GT(story.SecondsBeforeAnyEscape(Names::ESCAPER), 2.5) << "the match lasts through the story";
    story.Frames(64);
    // Held through several frames, the back key pauses once and shows the dialog once.
    PressEscape(story, 4);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
    ASSERT_TRUE(player.IsActive(Names::BACK_BUTTON_DIALOG));
    const float pausedAt = story.Controller().ChaseTime();
    // 64 frames of 1/64 s make 1 s; the tolerance takes in the few frames around the key press.
    EXPECT_NEAR(pausedAt, 1.0f, 0.11f);
    const Vec3 escaperAtPause = story.Object(Names::ESCAPER).Position();
    // Two seconds in the dialog, long enough that a clock left running would show about 3 instead
    // of 1.
    story.Frames(128);
    EXPECT_FLOAT_EQ(story.Controller().ChaseTime(), pausedAt);
    EXPECT_EQ(story.Object(Names::ESCAPER).Position(), escaperAtPause);

    player.Click(Names::NO_BUTTON);
    EXPECT_FALSE(player.IsActive(Names::BACK_BUTTON_DIALOG));
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_IN_PLAY);
    story.Frames(64);
    // One second before the dialog and one after it give 2; had the dialog counted, the label
    // would show about 4. The tolerance also covers the label's rounding to tenths.
    EXPECT_NEAR(ShownChaseTime(story), 2.0f, 0.11f) << "the two seconds in the dialog do not count";
    EXPECT_TRUE(story.MatchReports().empty());

    PressEscape(story, 1);
    ASSERT_TRUE(player.IsActive(Names::YES_BUTTON));
    // Read before the last 64 frames in the dialog. The report must give the same text after them,
    // which shows that waiting adds nothing and that label and report round alike.
    const std::string shownTime = player.LabelText(Names::CHASE_TIME_TEXT);
    story.Frames(64);
    player.Click(Names::YES_BUTTON);
    EXPECT_EQ(story.SceneName(), Constants::MAIN_MENU_SCENE);
    ASSERT_EQ(story.MatchReports().size(), 1u);
    const AnalyticsParameters report = story.MatchReports()[0];
    // Leaving does not change the status first, so an abandoned match is reported with the pause
    // it was left in.
    EXPECT_EQ(ReportValue(report, AnalyticsConstants::GAME_STATUS), "GAME_PAUSED");
    EXPECT_EQ(CHASE_TIME_PREFIX + ReportValue(report, AnalyticsConstants::CHASE_TIME) + " s", shownTime);
    EXPECT_EQ(ReportValue(report, AnalyticsConstants::ANY_CAUGHT), "False");
}

TEST(PauseStory, TheOptionsPanelsLeaveButtonAsksInPlayAsTheBackKeyDoesAndLeavesAtOnceAfterTheMatch) {
    ChaseStory story;
    story.StoreReturningPlayer(1, 1);
    story.OpenLevel(1);
    HeadlessSession& player = story.Player();
    story.WaitForPlay();
    ASSERT_GT(story.SecondsBeforeAnyEscape(Names::ESCAPER), 2.0) << "the match lasts through the story";
    story.Frames(32);

    player.Click(Names::COLLAPSED_BUTTON);
    ASSERT_TRUE(player.IsActive(Names::LEAVE_CHASE_BUTTON));
    player.Click(Names::LEAVE_CHASE_BUTTON);
    // The leave button swaps the panel for the dialog without resuming play in between; only No
    // does that.
    EXPECT_FALSE(player.IsActive(Names::COLLAPSABLE_PANEL));
    ASSERT_TRUE(player.IsActive(Names::BACK_BUTTON_DIALOG));
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
    player.Click(Names::NO_BUTTON);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_IN_PLAY) << "No plays on, as after the back key";

    // The same way again after a No, to show that refusing once does not use up the button or the
    // dialog.
    player.Click(Names::COLLAPSED_BUTTON);
    player.Click(Names::LEAVE_CHASE_BUTTON);
    player.Click(Names::YES_BUTTON);
    EXPECT_EQ(story.SceneName(), Constants::MAIN_MENU_SCENE);
    ASSERT_EQ(story.MatchReports().size(), 1u);
    EXPECT_EQ(ReportValue(story.MatchReports()[0], AnalyticsConstants::GAME_STATUS), "GAME_PAUSED");

    // After a match there is nothing to abandon: the button leaves at once.
    story.OpenLevel(1);
    story.WaitForPlay();
    // The loss is given to the controller directly, so this part does not depend on how long the
    // escaper needs to reach the exit.
    story.Controller().OnGameOver(GameManagerScript::GAME_LOST);
    story.Frames(1);
    player.Click(Names::COLLAPSED_BUTTON);
    player.Click(Names::LEAVE_CHASE_BUTTON);
    story.Frames(1);
    EXPECT_EQ(story.SceneName(), Constants::MAIN_MENU_SCENE);
    // Reports add up over both matches of the story: one abandoned, one lost. A third would mean
    // that leaving reported the lost match again.
    EXPECT_EQ(story.MatchReports().size(), 2u) << "the lost match's own report, nothing more";
}

TEST(PauseStory, SpeedAidsEndFiveSecondsAfterTheyBeganEvenWhileTheMatchIsHeld) {
    ChaseStory story;
    story.StoreReturningPlayer(1, 1);
    story.OpenLevel(1);
    HeadlessSession& player = story.Player();
    story.WaitForPlay();
    // The two measured runs take 32 + 16 = 48 frames, 0.75 s of play; the rest of the second is
    // for clicks and keys. The long waits happen while the match is held.
    ASSERT_GT(story.SecondsBeforeAnyEscape(Names::ESCAPER), 1.0) << "the match lasts through the story";
    ChaserScript& chaser = story.Chaser();
    EscaperScript& escaper = story.Escaper();
    SceneObject& chaserObject = story.Object(Names::CHASER);

    player.Click(Names::SPEED_UP_BUTTON);
    const double boostedAt = story.Now();
    EXPECT_FLOAT_EQ(chaser.SpeedMultiplier(), 1.5f);
    EXPECT_EQ(player.LabelText(Names::SPEED_CONTROLS_STATUS), "You got a speed boost!");
    // A running aid locks both buttons, so the two aids cannot overlap.
    EXPECT_FALSE(story.IsInteractable(Names::SPEED_UP_BUTTON));
    EXPECT_FALSE(story.IsInteractable(Names::SLOW_DOWN_BUTTON));
    EXPECT_EQ(story.Settings().GetInt(Constants::TOTAL_SPEED_UPS_USED), 1);

    // Boosted, the chaser covers one and a half times its distance: 32 frames up the open
    // middle of the board at the level's speed.
    player.Press(Names::SPLIT_UP_BUTTON);
    // Read after the press, so that only the 32 counted frames enter the distance: 0.5 s at 1.5
    // times the speed, or 0.75 of the chaser's speed.
    float fromZ = chaserObject.Position().z;
    story.Frames(32);
    EXPECT_NEAR(chaserObject.Position().z - fromZ, 1.5f * chaser.speed * 0.5f, 1e-3f);
    player.Release(Names::SPLIT_UP_BUTTON);

    // Held by the back dialog, the boost still ends five seconds after it began.
    PressEscape(story, 1);
    ASSERT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
    ASSERT_TRUE(story.RunUntil([&] { return chaser.SpeedMultiplier() == 1.0f; }, 6.0));
    EXPECT_GT(story.Now() - boostedAt, 5.0);
    // With the check above this leaves a window of one frame: 5 s are 320 frames, so the boost
    // must end in the 321st, at 5.016 s.
    EXPECT_LE(story.Now() - boostedAt, 5.0 + StoryOptions::FRAME_TIME);
    // The end of an aid must neither resume the match nor close the dialog that holds it.
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
    EXPECT_TRUE(player.IsActive(Names::BACK_BUTTON_DIALOG));
    EXPECT_TRUE(story.IsInteractable(Names::SPEED_UP_BUTTON));
    EXPECT_TRUE(story.IsInteractable(Names::SLOW_DOWN_BUTTON));
    EXPECT_EQ(player.LabelText(Names::SPEED_CONTROLS_STATUS), "");

    player.Click(Names::NO_BUTTON);
    player.Press(Names::SPLIT_UP_BUTTON);
    fromZ = chaserObject.Position().z;
    story.Frames(16);
    // 16 frames are 0.25 s, now at the plain speed; a boost left over would give half as much
    // again.
    EXPECT_NEAR(chaserObject.Position().z - fromZ, chaser.speed * 0.25f, 1e-3f);
    player.Release(Names::SPLIT_UP_BUTTON);

    // The slow-down, held by the options panel, ends the same way and restores the drawn speed.
    const float drawnSpeed = escaper.ActualSpeed();
    player.Click(Names::SLOW_DOWN_BUTTON);
    const double slowedAt = story.Now();
    EXPECT_FLOAT_EQ(escaper.Speed(), drawnSpeed * 0.5f);
    EXPECT_EQ(player.LabelText(Names::SPEED_CONTROLS_STATUS), "Escaper(s) slowed down!");
    player.Click(Names::COLLAPSED_BUTTON);
    ASSERT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
    // The comparison is exact, so the escaper must get back the very speed it had before the
    // slow-down.
    ASSERT_TRUE(story.RunUntil([&] { return escaper.Speed() == drawnSpeed; }, 6.0));
    EXPECT_GT(story.Now() - slowedAt, 5.0);
    EXPECT_LE(story.Now() - slowedAt, 5.0 + StoryOptions::FRAME_TIME);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
    EXPECT_TRUE(story.IsInteractable(Names::SLOW_DOWN_BUTTON));
    player.Click(Names::COLLAPSED_BUTTON);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_IN_PLAY);
    // These are the match's own counts, while TOTAL_SPEED_UPS_USED above is kept in the settings.
    EXPECT_EQ(story.Controller().SpeedUpCount(), 1);
    EXPECT_EQ(story.Controller().SlowDownCount(), 1);
}

TEST(PauseStory, TheOptionsPanelHoldsTheMatchAndItsCheckBoxHidesThePathAtOnce) {
    ChaseStory story;
    story.StoreReturningPlayer(6, 6);
    story.OpenLevel(6);
    HeadlessSession& player = story.Player();
    story.WaitForPlay();
    // Either escaper getting out would end the match. The story plays 32 + 64 frames, 1.5 s, and
    // the remaining tenth covers the clicks and the catch.
    for (const char* escaper : {Names::ESCAPER, Names::SECOND_ESCAPER}) {
        ASSERT_GT(story.SecondsBeforeAnyEscape(escaper), 1.6) << escaper << " could get away before the story ends";
    }
    story.Frames(32);
    ASSERT_FALSE(story.ActiveObjectsNamed(PATH_SEGMENT).empty());

    player.Click(Names::COLLAPSED_BUTTON);
    EXPECT_TRUE(player.IsActive(Names::COLLAPSABLE_PANEL));
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
    // The box has to start on, or switching it off below would change nothing.
    EXPECT_TRUE(story.Object(Names::PATH_HIGHLIGHTING_CHECK_BOX).GetComponent<Toggle>()->IsOn());
    const float heldAt = story.Controller().ChaseTime();
    story.Frames(64);
    EXPECT_FLOAT_EQ(story.Controller().ChaseTime(), heldAt);
    EXPECT_FALSE(story.ActiveObjectsNamed(PATH_SEGMENT).empty()) << "the path still shows while held";

    player.SetToggle(Names::PATH_HIGHLIGHTING_CHECK_BOX, false);
    // Checked with the panel still open, so the path has to go without waiting for play to resume.
    EXPECT_TRUE(story.ActiveObjectsNamed(PATH_SEGMENT).empty());
    EXPECT_TRUE(story.ActiveObjectsNamed("SecondEscaperPathSegment").empty());
    // A second store reads the file from disk, so a value held only in memory would not pass. The
    // default of 1 makes a missing entry fail as well.
    EXPECT_EQ(SettingsStore(story.DataFolder() / SETTINGS_FILE_NAME).GetInt(Constants::PATH_HIGHLIGHTING, 1), 0)
        << "saved at once";

    player.Click(Names::COLLAPSED_BUTTON);
    EXPECT_FALSE(player.IsActive(Names::COLLAPSABLE_PANEL));
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_IN_PLAY);
    story.Frames(64);
    EXPECT_NEAR(story.Controller().ChaseTime(), heldAt + 1.0f, 0.11f);
    // A second of play later the path is still hidden, so moving on does not bring the segments
    // back.
    EXPECT_TRUE(story.ActiveObjectsNamed(PATH_SEGMENT).empty());

    // During a caught message (the chaser put beside an escaper) the panel does not open.
    story.PutChaserNextTo(Names::ESCAPER);
    story.Frames(1);
    ASSERT_TRUE(player.IsActive(Names::CAUGHT_TEXT));
    player.Click(Names::COLLAPSED_BUTTON);
    EXPECT_FALSE(player.IsActive(Names::COLLAPSABLE_PANEL));
    // The caught message holds the match with this same status, so the panel check above is what
    // shows the click was refused; this one shows that the click did not cut the message short.
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
}

}  // namespace
}  // namespace cornered::scenarios
