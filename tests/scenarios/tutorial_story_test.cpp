// Level 1 for a new player: the controls tutorial played by following its label to the win,
// then level 1 again as an ordinary chase; and the skip button that leaves the tutorial.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "board/utils.h"
#include "escaper/escaper_script.h"
#include "match/game_manager_script.h"
#include "platform/input.h"
#include "scenes/chase_scene_names.h"
#include "tests/scenarios/chase_story.h"

namespace cornered::scenarios {
namespace {

using Names = ChaseSceneNames;

// Plays level 1 on a new player's settings and checks both ways out of the tutorial: catching the
// escaper, and the skip button. Each stores its own value for NAVIGATION_CONTROLS_EDUCATION, 1
// after the win and 2 after the skip, and loads the same level again with education mode off. The
// scene name is the same before and after, so the tests tell tutorial from chase by the status,
// the texts shown and whether the escaper moves. A win sends one match report, a skip sends none.
TEST(TutorialStory, ANewPlayerFollowsTheLabelWinsAndLevelOneStartsAgainAsAChase) {
    ChaseStory story;
    story.StoreNewPlayer();
    story.OpenLevel(1);
    HeadlessSession& player = story.Player();

    // The tutorial's intro is held as GAME_PAUSED, just like a countdown; the texts checked next
    // tell the two apart.
    story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 2.0);
    EXPECT_TRUE(player.IsActive(Names::NAV_CONTROLS_EDUCATION_TEXT));
    EXPECT_TRUE(player.IsActive(Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON));
    EXPECT_FALSE(player.IsActive(Names::GOAL_TEXT)) << "the tutorial has no countdown";
    EXPECT_FALSE(story.IsInteractable(Names::SPEED_UP_BUTTON));
    EXPECT_FALSE(story.IsInteractable(Names::SLOW_DOWN_BUTTON));

    // The intro lasts three seconds; then the skip button goes and play begins.
    const double introStart = story.Now();
    story.WaitForPlay(4.0);
    // Three seconds are 192 frames of 1/64 s, so play has to begin between the 193rd and the 198th
    // frame of the intro.
    EXPECT_GT(story.Now() - introStart, 3.0);
    EXPECT_LT(story.Now() - introStart, 3.1);
    EXPECT_FALSE(player.IsActive(Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON));
    EXPECT_FALSE(player.IsActive(Names::COLLAPSED_BUTTON)) << "no options panel in the tutorial";

    // The escaper stands where it started for the whole tutorial and is still caught.
    const std::string escaperStart = Utils::GetString(story.Object(Names::ESCAPER).Position());
    bool escaperMoved = false;
    // Negative means not won yet; the callback below fills in the time once and then leaves it
    // alone.
    double wonAt = -1.0;
    const std::vector<std::string> labels = story.FollowTutorial(30.0, [&] {
        // Once set, the flag stays set, so an escaper that moved and came back to its start would
        // still be noticed.
        escaperMoved = escaperMoved || Utils::GetString(story.Object(Names::ESCAPER).Position()) != escaperStart;
        if (wonAt < 0.0 && story.Status() == GameManagerScript::GAME_WON) wonAt = story.Now();
    });
    EXPECT_FALSE(escaperMoved);
    // An assertion that stops the test, because front() and the loop below need these entries.
    ASSERT_GE(labels.size(), 2u) << "the path from the chaser to the escaper has more than one step";
    // rfind with position 0 can match only at the very start, so this tests for a prefix. Only the
    // first label lacks "Great!", as no step has been completed before it.
    EXPECT_EQ(labels.front().rfind("Press and hold ", 0), 0u) << labels.front();
    for (size_t i = 1; i < labels.size(); ++i) EXPECT_EQ(labels[i].rfind("Great! Press and hold ", 0), 0u) << labels[i];

    EXPECT_TRUE(player.IsActive(Names::YOU_WON_TEXT));
    story.Frames(1);
    EXPECT_FALSE(player.IsActive(Names::NAV_CONTROLS_EDUCATION_TEXT));
    EXPECT_FALSE(player.IsActive(Names::NAV_BUTTON_HIGHLIGHT));
    // A won tutorial unlocks nothing and is reported like any match.
    EXPECT_EQ(story.Settings().GetInt(Constants::MAX_UNLOCKED_LEVEL), 1);
    // An ordinary win moves the selection on: level 3 won is reported with SelectedLevel 4. Here
    // it stays at 1, so the player gets level 1 again as a chase.
    EXPECT_EQ(story.Settings().GetInt(Constants::SELECTED_LEVEL), 1);
    ASSERT_EQ(story.MatchReports().size(), 1u);
    EXPECT_EQ(ReportValue(story.MatchReports()[0], AnalyticsConstants::GAME_STATUS), "GAME_WON");
    EXPECT_EQ(ReportValue(story.MatchReports()[0], AnalyticsConstants::SELECTED_LEVEL), "1");

    // Ten seconds after the win level 1 loads again, now outside the tutorial.
    ASSERT_TRUE(story.RunUntil([&] { return story.Status() != GameManagerScript::GAME_WON; }, 11.0));
    // Measured from the moment the win was first seen, not from the start of the wait above, whose
    // 11 s limit leaves a second to spare.
    EXPECT_GT(story.Now() - wonAt, 10.0);
    EXPECT_EQ(story.SceneName(), "ChaseScene_Level1");
    EXPECT_EQ(story.Settings().GetInt(Constants::NAVIGATION_CONTROLS_EDUCATION), 1);
    EXPECT_FALSE(story.Controller().IsNavigationControlsEducationMode());
    // This time GAME_PAUSED is the countdown of a normal match, so the goal text shows and the
    // tutorial's widgets do not.
    story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 2.0);
    EXPECT_TRUE(player.IsActive(Names::GOAL_TEXT));
    EXPECT_FALSE(player.IsActive(Names::NAV_CONTROLS_EDUCATION_TEXT));
    EXPECT_FALSE(player.IsActive(Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON));
    EXPECT_TRUE(story.IsInteractable(Names::SPEED_UP_BUTTON));
    story.WaitForPlay(6.0);
    EXPECT_TRUE(player.IsActive(Names::COLLAPSED_BUTTON));

    // An ordinary chase: with the chaser standing still the escaper runs for the exit.
    const std::string chaseStart = Utils::GetString(story.Object(Names::ESCAPER).Position());
    story.Frames(64);
    EXPECT_NE(Utils::GetString(story.Object(Names::ESCAPER).Position()), chaseStart);
    // Still the report of the tutorial's win: neither loading the level again nor the new chase
    // has added one.
    EXPECT_EQ(story.MatchReports().size(), 1u);
}

// Skips during the intro, before play has begun, and then follows the reloaded level through its
// countdown into the chase.
TEST(TutorialStory, TheSkipButtonStartsLevelOneAgainAsAChaseWithoutAReport) {
    ChaseStory story;
    story.StoreNewPlayer();
    story.OpenLevel(1);
    HeadlessSession& player = story.Player();
    // Waits for the button itself, as the click below needs it to be active.
    ASSERT_TRUE(story.RunUntil([&] { return player.IsActive(Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON); }, 2.0));

    player.Click(Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON);
    EXPECT_EQ(story.SceneName(), "ChaseScene_Level1");
    story.Frames(1);
    // The scene name cannot show a reload, because it is the same level; a status back at
    // GAME_NOT_STARTED can.
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_NOT_STARTED) << "a new scene";
    EXPECT_EQ(story.Settings().GetInt(Constants::NAVIGATION_CONTROLS_EDUCATION), 2);
    EXPECT_FALSE(story.Controller().IsNavigationControlsEducationMode());
    EXPECT_TRUE(story.MatchReports().empty());

    story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 2.0);
    EXPECT_TRUE(player.IsActive(Names::GOAL_TEXT));
    EXPECT_FALSE(player.IsActive(Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON));
    EXPECT_FALSE(player.IsActive(Names::NAV_CONTROLS_EDUCATION_TEXT));
    const double countdownStart = story.Now();
    story.WaitForPlay(6.0);
    // More than five seconds rules out the tutorial's three-second intro. The limit of 6 s above
    // leaves less than a second for a late start.
    EXPECT_GT(story.Now() - countdownStart, 5.0) << "the full countdown";
    const std::string start = Utils::GetString(story.Object(Names::ESCAPER).Position());
    // One second of play with the chaser left alone: the escaper must move now, while in the
    // tutorial it stood still.
    story.Frames(64);
    EXPECT_NE(Utils::GetString(story.Object(Names::ESCAPER).Position()), start);
}

// A desktop player holds the arrow key the tutorial will ask for while it loads: the chaser
// moves as soon as play begins, without the key being pressed again.
TEST(TutorialStory, AnArrowKeyHeldThroughTheLoadMovesTheChaserOnceItPlays) {
    ChaseStory story;
    story.StoreNewPlayer();
    HeadlessSession& player = story.Player();
    // The tutorial's first direction, from a first look at it.
    story.OpenLevel(1);
    story.WaitForPlay(6.0);
    const std::string label = player.LabelText(Names::NAV_CONTROLS_EDUCATION_TEXT);
    const std::map<std::string, Key> keys = {
        {"left", Key::Left}, {"right", Key::Right}, {"down", Key::Down}, {"up", Key::Up}};
    const auto direction = std::find_if(keys.begin(), keys.end(), [&](const auto& entry) {
        return label.find("Press and hold " + entry.first + " button") != std::string::npos;
    });
    ASSERT_NE(direction, keys.end()) << label;

    player.LoadScene(Constants::MAIN_MENU_SCENE);
    player.SetKey(direction->second, true);
    player.RunFrames(1);
    story.OpenLevel(1);
    ASSERT_TRUE(story.Controller().IsNavigationControlsEducationMode());
    const std::string start = Utils::GetString(story.Object(Names::CHASER).Position());
    story.WaitForPlay(6.0);
    story.Frames(8);
    EXPECT_NE(Utils::GetString(story.Object(Names::CHASER).Position()), start);
    player.SetKey(direction->second, false);
}

}  // namespace
}  // namespace cornered::scenarios
