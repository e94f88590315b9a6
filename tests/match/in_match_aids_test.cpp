// The aids of a match as a player meets them: speed-up and slow-down timing, the hints of
// the first levels, the options panel with path highlighting, the camera controls and the
// tutorial's skip button.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "board/constants.h"
#include "chaser/chaser_script.h"
#include "escaper/escaper_script.h"
#include "platform/camera.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widgets.h"
#include "scenes/chase_scene_builder.h"
#include "scenes/chase_scene_names.h"
#include "tests/match/match_test_scene.h"

namespace cornered {
namespace {

using Names = ChaseSceneNames;
using testing::MatchTestGame;

// Listed in the order of their turns: the stored turn 0 stands for the first, 1 for the second and
// 2 for the third.
constexpr const char* HINTS[] = {Names::SPEED_UP_EDUCATION, Names::SLOW_DOWN_EDUCATION, Names::VIEW_ANGLE_EDUCATION};

// Joins the names of the hints on show, so "" means none, and two at once give a string that
// equals no single name and fails the comparison.
std::string ShownHint(MatchTestGame& game) {
    std::string shown;
    for (const char* name : HINTS) {
        if (game.Object(name).ActiveSelf()) shown += name;
    }
    return shown;
}

float ChaserSpeedMultiplier(MatchTestGame& game) {
    return game.Object(Names::CHASER).GetComponent<ChaserScript>()->SpeedMultiplier();
}

// One speed per escaper in the controller's list. Comparing the whole vector with an expected one
// therefore checks the number of escapers too.
std::vector<float> EscaperSpeeds(MatchTestGame& game) {
    std::vector<float> speeds;
    for (SceneObject* escaper : game.Controller().widgets.escapers)
        speeds.push_back(escaper->GetComponent<EscaperScript>()->speed);
    return speeds;
}

// The two buttons are expected to be switched together; a mismatch is recorded as a failure here
// and then reads as not interactable.
bool SpeedButtonsInteractable(MatchTestGame& game) {
    const bool up = game.Object(Names::SPEED_UP_BUTTON).GetComponent<Button>()->interactable;
    const bool down = game.Object(Names::SLOW_DOWN_BUTTON).GetComponent<Button>()->interactable;
    EXPECT_EQ(up, down);
    return up && down;
}

// An aid runs on real time, not chase time: a panel or dialog that holds the match does not
// lengthen it, and a win does not cut it short. Each case starts one aid, interrupts it or not,
// and looks at the last frame with the aid on and the first one without it.
TEST(SpeedAids, LastFiveSecondsOfRealTimeWhateverHappensMeanwhile) {
    enum class Aid { SpeedUp, SlowDown };
    enum class Meanwhile { Nothing, OptionsPanel, BackDialog, Win };
    struct Case {
        Aid aid;
        Meanwhile meanwhile;
        const char* label;
    };
    const std::vector<Case> cases = {
        {Aid::SpeedUp, Meanwhile::Nothing, "speed-up"},
        {Aid::SpeedUp, Meanwhile::OptionsPanel, "speed-up, panel opened"},
        {Aid::SpeedUp, Meanwhile::BackDialog, "speed-up, back dialog"},
        {Aid::SpeedUp, Meanwhile::Win, "speed-up, match won"},
        {Aid::SlowDown, Meanwhile::Nothing, "slow-down"},
        {Aid::SlowDown, Meanwhile::OptionsPanel, "slow-down, panel opened"},
        {Aid::SlowDown, Meanwhile::Win, "slow-down, match won"},
    };
    for (const Case& c : cases) {
        MatchTestGame game;
        game.StoreAfterMainMenu(6, 6);
        game.LoadLevel(6);  // two escapers
        game.StartAndPlay();
        GameManagerScript& gm = game.Controller();
        const bool speedUp = c.aid == Aid::SpeedUp;
        game.Session().Click(speedUp ? Names::SPEED_UP_BUTTON : Names::SLOW_DOWN_BUTTON);
        const float startedAt = game.RealTime();
        // A speed-up acts on the chaser alone and a slow-down on the escapers alone, so each case
        // also checks that the other side keeps its speed of 1. With two escapers, a slow-down
        // that reached just one of them would show.
        const float onMultiplier = speedUp ? 1.5f : 1.0f;
        const std::vector<float> onSpeeds = speedUp ? std::vector<float>{1.0f, 1.0f} : std::vector<float>{0.5f, 0.5f};
        EXPECT_EQ(ChaserSpeedMultiplier(game), onMultiplier) << c.label;
        EXPECT_EQ(EscaperSpeeds(game), onSpeeds) << c.label;
        EXPECT_FALSE(SpeedButtonsInteractable(game)) << c.label;
        EXPECT_EQ(game.Session().LabelText(Names::SPEED_CONTROLS_STATUS),
                  speedUp ? "You got a speed boost!" : "Escaper(s) slowed down!")
            << c.label;

        // One aid at a time: the other one, pressed now, does nothing and counts nothing.
        game.Session().Click(speedUp ? Names::SLOW_DOWN_BUTTON : Names::SPEED_UP_BUTTON);
        // The click above meets a button that is not interactable. Calling the handler directly
        // goes round the button, so the controller's own refusal is tested as well.
        if (speedUp) {
            gm.OnSlowDownButtonClick();
        } else {
            gm.OnSpeedUpButtonClick();
        }
        // An aid is counted twice over: in the controller for this match, and in the settings as a
        // total that later matches read for their hints. A refused press must leave both alone.
        EXPECT_EQ(gm.SpeedUpCount(), speedUp ? 1 : 0) << c.label;
        EXPECT_EQ(gm.SlowDownCount(), speedUp ? 0 : 1) << c.label;
        EXPECT_EQ(game.Settings().GetInt(Constants::TOTAL_SPEED_UPS_USED), speedUp ? 1 : 0) << c.label;
        EXPECT_EQ(game.Settings().GetInt(Constants::TOTAL_SLOW_DOWNS_USED), speedUp ? 0 : 1) << c.label;

        // Half a second into the aid, so that the interruption falls inside its five seconds.
        game.Session().RunFrames(4);
        if (c.meanwhile == Meanwhile::OptionsPanel) game.Session().Click(Names::COLLAPSED_BUTTON);
        if (c.meanwhile == Meanwhile::BackDialog) {
            // Pressed for one frame and released, which opens the back dialog and pauses the
            // match.
            game.Session().SetKey(Key::Escape, true);
            game.Session().RunFrames(1);
            game.Session().SetKey(Key::Escape, false);
        }
        if (c.meanwhile == Meanwhile::Win) gm.OnGameOver(GAME_WON);

        while (game.RealTime() - startedAt < 5.0f) game.Session().RunFrames(1);
        // Frames of 0.125 s bring the difference to exactly 5 s here, and the aid still holds: it
        // ends when more than five seconds have passed.
        EXPECT_EQ(ChaserSpeedMultiplier(game), onMultiplier) << c.label;
        EXPECT_EQ(EscaperSpeeds(game), onSpeeds) << c.label;
        // At 5.125 s the aid is over, and speeds, buttons and status text all go back in the same
        // frame.
        game.Session().RunFrames(1);
        EXPECT_EQ(ChaserSpeedMultiplier(game), 1.0f) << c.label;
        EXPECT_EQ(EscaperSpeeds(game), (std::vector<float>{1.0f, 1.0f})) << c.label;
        EXPECT_TRUE(SpeedButtonsInteractable(game)) << c.label;
        EXPECT_EQ(game.Session().LabelText(Names::SPEED_CONTROLS_STATUS), "") << c.label;
    }
}

// Presses during the start countdown, when the match is not yet in play, must change no speed and
// leave no trace in the counts.
TEST(SpeedAids, DoNothingOutsidePlay) {
    MatchTestGame game;
    game.StoreAfterMainMenu(4, 4);
    game.LoadLevel(4);
    GameManagerScript& gm = game.Controller();
    // This only begins the countdown, and one frame is far too short to finish it.
    gm.StartGame();
    game.Session().RunFrames(1);
    game.Session().Click(Names::SPEED_UP_BUTTON);
    game.Session().Click(Names::SLOW_DOWN_BUTTON);
    EXPECT_EQ(gm.SpeedUpCount(), 0);
    EXPECT_EQ(gm.SlowDownCount(), 0);
    // Asks for the key and not for a zero: a refused press must not write the total at all.
    EXPECT_FALSE(game.Settings().HasKey(Constants::TOTAL_SPEED_UPS_USED));
    EXPECT_FALSE(game.Settings().HasKey(Constants::TOTAL_SLOW_DOWNS_USED));
    EXPECT_EQ(ChaserSpeedMultiplier(game), 1.0f);
    // The buttons stay interactable in the countdown, so it is the controller that turned the
    // clicks down, not the widgets.
    EXPECT_TRUE(SpeedButtonsInteractable(game));
    EXPECT_EQ(game.Object(Names::SPEED_UP_BUTTON).GetComponent<Button>()->image, "SpeedUp");
    EXPECT_EQ(game.Object(Names::SLOW_DOWN_BUTTON).GetComponent<Button>()->image, "SlowDown");
}

// The turn moves on by one each match, even when its hint is left out because the player knows the
// aid: three uses are enough for either speed aid, one for the view angle slider. A skipped turn
// shows nothing; it does not pass to the next hint.
TEST(Hints, TakeTurnsOverFiveMatchesAndSkipAidsUsedEnough) {
    struct Case {
        const char* label;
        int32_t speedUpsUsed;
        int32_t slowDownsUsed;
        int32_t viewAnglesUsed;
        // Expected hint for each match in a row, with "" where the turn falls on an aid used often
        // enough.
        std::vector<std::string> shown;
    };
    const std::string speedUp = Names::SPEED_UP_EDUCATION;
    const std::string slowDown = Names::SLOW_DOWN_EDUCATION;
    const std::string viewAngle = Names::VIEW_ANGLE_EDUCATION;
    // With three speed-ups used, turns 0, 1, 2, 0, 1 give nothing, slow-down, view angle, nothing,
    // slow-down. Two uses still leave the hint in, which fixes the limit at three.
    const std::vector<Case> cases = {
        {"no aid used yet", 0, 0, 0, {speedUp, slowDown, viewAngle, speedUp, slowDown}},
        {"speed-up used twice", 2, 0, 0, {speedUp, slowDown, viewAngle, speedUp, slowDown}},
        {"speed-up used three times", 3, 0, 0, {"", slowDown, viewAngle, "", slowDown}},
        {"slider used once", 0, 0, 1, {speedUp, slowDown, "", speedUp, slowDown}},
        {"slow-down used three times", 0, 3, 0, {speedUp, "", viewAngle, speedUp, ""}},
    };
    for (const Case& c : cases) {
        MatchTestGame game;
        game.StoreAfterMainMenu(1, 3);
        // Marks the tutorial as done; otherwise level 1 would play as the tutorial, which shows no
        // hints and takes no turn.
        game.Settings().SetInt(Constants::NAVIGATION_CONTROLS_EDUCATION, 1);
        game.Settings().SetInt(Constants::TOTAL_SPEED_UPS_USED, c.speedUpsUsed);
        game.Settings().SetInt(Constants::TOTAL_SLOW_DOWNS_USED, c.slowDownsUsed);
        game.Settings().SetInt(Constants::TOTAL_VIEW_ANGLES_USED, c.viewAnglesUsed);
        // All five matches share one game and its settings, since the turn is carried from match
        // to match there. The levels go 1, 2, 3, 1, 2 to stay among those that show hints.
        for (size_t match = 0; match < c.shown.size(); ++match) {
            const int32_t level = static_cast<int32_t>(match % 3) + 1;
            game.Settings().SetInt(Constants::SELECTED_LEVEL, level);
            game.LoadLevel(level);
            game.StartAndPlay();
            const std::string label = std::string(c.label) + ", match " + std::to_string(match + 1);
            EXPECT_EQ(ShownHint(game), c.shown[match]) << label;
            // The turn is stored whether or not its hint was shown: the fourth match stores 3 % 3
            // = 0 again.
            EXPECT_EQ(game.Settings().GetInt(Constants::LAST_SHOWN_EDUCATIONAl_TEXT_INDEX),
                      static_cast<int32_t>(match % 3))
                << label;
        }
    }
}

// One more than the largest int would overflow, which is undefined for signed numbers. Totals
// therefore stay where they are, while the turn goes back to 0.
TEST(AidCounts, StopAtTheLargestIntAndTheHintTurnStartsOver) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    MatchTestGame game;
    game.StoreAfterMainMenu(1, 3);
    game.Settings().SetInt(Constants::NAVIGATION_CONTROLS_EDUCATION, 1);
    for (const char* key : {Constants::TOTAL_SPEED_UPS_USED, Constants::TOTAL_SLOW_DOWNS_USED,
                            Constants::TOTAL_VIEW_ANGLES_USED, Constants::LAST_SHOWN_EDUCATIONAl_TEXT_INDEX}) {
        game.Settings().SetInt(key, MAX);
    }
    game.LoadLevel(1);
    game.StartAndPlay();
    EXPECT_EQ(game.Settings().GetInt(Constants::LAST_SHOWN_EDUCATIONAl_TEXT_INDEX), 0);
    // Turn 0 belongs to the speed-up, whose huge total is past the limit of three, so nothing is
    // shown.
    EXPECT_EQ(ShownHint(game), "");
    game.Session().Click(Names::SPEED_UP_BUTTON);
    game.Session().SetSlider(Names::VIEW_ANGLE_SLIDER, 0.5f);
    EXPECT_EQ(game.Settings().GetInt(Constants::TOTAL_SPEED_UPS_USED), MAX);
    EXPECT_EQ(game.Settings().GetInt(Constants::TOTAL_VIEW_ANGLES_USED), MAX);
    while (!SpeedButtonsInteractable(game)) game.Session().RunFrames(1);
    // Pressed only once the loop above has seen the speed-up end; before that the slow-down would
    // be refused and the count below would stay 0.
    game.Session().Click(Names::SLOW_DOWN_BUTTON);
    EXPECT_EQ(game.Settings().GetInt(Constants::TOTAL_SLOW_DOWNS_USED), MAX);
    // The count of this match starts from nothing, so it still goes up although the stored total
    // cannot.
    EXPECT_EQ(game.Controller().SlowDownCount(), 1);
}

// The values lie at the edges and far beyond them: 3 is one past the last hint, -2 one below -1,
// and the smallest int the furthest out. Each must lead to turn 0 and not to the number after it.
TEST(Hints, AStoredTurnThatIsNoHintStartsTheTurnsOverAtTheFirst) {
    // Hand-edited: below -1 the turn once counted up through indices of no hint, showing none.
    for (const int32_t stored : {-2, -40, std::numeric_limits<int32_t>::min(), 3, 70}) {
        MatchTestGame game;
        game.StoreAfterMainMenu(2, 3);
        game.Settings().SetInt(Constants::LAST_SHOWN_EDUCATIONAl_TEXT_INDEX, stored);
        game.LoadLevel(2);
        game.StartAndPlay();
        EXPECT_EQ(ShownHint(game), Names::SPEED_UP_EDUCATION) << stored;
        EXPECT_EQ(game.Settings().GetInt(Constants::LAST_SHOWN_EDUCATIONAl_TEXT_INDEX), 0) << stored;
    }
}

// The five seconds are measured in real time and go on through a pause, but they are looked at
// only in play. Six paused seconds thus leave the hint up, and the first frame of play takes it
// down.
TEST(Hints, HideAfterFiveSecondsOfPlayOrWhenAnAidIsUsed) {
    MatchTestGame game;
    game.StoreAfterMainMenu(2, 3);
    game.LoadLevel(2);
    game.StartAndPlay();
    const float shownAt = game.RealTime();
    ASSERT_EQ(ShownHint(game), Names::SPEED_UP_EDUCATION);
    game.Controller().PauseGame();
    game.Session().Wait(6.0);
    EXPECT_EQ(ShownHint(game), Names::SPEED_UP_EDUCATION);  // tested only in play
    game.Controller().UnpauseGame();
    game.Session().RunFrames(1);
    EXPECT_GT(game.RealTime() - shownAt, 5.0f);
    EXPECT_EQ(ShownHint(game), "");

    // The next match gets the slow-down hint because the turn was stored by the one before.
    game.LoadLevel(3);
    game.StartAndPlay();
    ASSERT_EQ(ShownHint(game), Names::SLOW_DOWN_EDUCATION);
    game.Session().Click(Names::SLOW_DOWN_BUTTON);
    EXPECT_EQ(ShownHint(game), "");
}

// Level 1 here is the tutorial, as its setting is 0; level 4 is the first one past the hints and
// 15 the last of the game.
TEST(Hints, NoneInTheTutorialOrAfterLevelThree) {
    struct Case {
        int32_t level;
        int32_t navControlsEducation;
    };
    for (const Case& c : std::vector<Case>{{1, 0}, {4, 1}, {15, 1}}) {
        MatchTestGame game;
        game.StoreAfterMainMenu(c.level, c.level);
        game.Settings().SetInt(Constants::NAVIGATION_CONTROLS_EDUCATION, c.navControlsEducation);
        game.LoadLevel(c.level);
        game.StartAndPlay();
        game.Session().Wait(1.0);
        // Hint objects are looked up for the first three levels only; for later ones the absent
        // turn below is the evidence.
        if (c.level <= 3) {
            EXPECT_EQ(ShownHint(game), "") << c.level;
        }
        // A match without hints must not use up a turn, or the next one with hints would skip one.
        EXPECT_FALSE(game.Settings().HasKey(Constants::LAST_SHOWN_EDUCATIONAl_TEXT_INDEX)) << c.level;
    }
}

// Opening the panel pauses the match and shutting it resumes play. The check box writes and saves
// its setting at once, without waiting for the panel to shut.
TEST(OptionsPanel, HoldsTheMatchWhileOpenAndWritesPathHighlighting) {
    MatchTestGame game;
    game.StoreAfterMainMenu(4, 4);
    game.LoadLevel(4);
    game.StartAndPlay();
    GameManagerScript& gm = game.Controller();
    Button& panelButton = *game.Object(Names::COLLAPSED_BUTTON).GetComponent<Button>();
    Toggle& toggle = *game.Object(Names::PATH_HIGHLIGHTING_CHECK_BOX).GetComponent<Toggle>();

    game.Session().Click(Names::COLLAPSED_BUTTON);
    EXPECT_TRUE(game.Session().IsActive(Names::COLLAPSABLE_PANEL));
    EXPECT_EQ(panelButton.image, "CollapsableButton");
    EXPECT_EQ(gm.GameStatus(), GAME_PAUSED);
    EXPECT_TRUE(toggle.IsOn());  // a missing setting reads as on
    const float chaseTime = gm.ChaseTime();

    const int savesBefore = game.Settings().SaveCount();
    game.Session().SetToggle(Names::PATH_HIGHLIGHTING_CHECK_BOX, false);
    // The default of 1 makes a setting that was never written fail this check.
    EXPECT_EQ(game.Settings().GetInt(Constants::PATH_HIGHLIGHTING, 1), 0);
    EXPECT_EQ(game.Settings().SaveCount(), savesBefore + 1);
    game.Session().Wait(2.0);
    // Two seconds with the panel open add nothing to the chase time.
    EXPECT_EQ(gm.ChaseTime(), chaseTime);

    game.Session().Click(Names::COLLAPSED_BUTTON);
    EXPECT_FALSE(game.Session().IsActive(Names::COLLAPSABLE_PANEL));
    EXPECT_EQ(panelButton.image, "CollapsedButton");
    EXPECT_EQ(gm.GameStatus(), GAME_IN_PLAY);

    // Changes the box without telling the controller, so the setting stays 0. Opening the panel
    // must then put the box back to off.
    toggle.SetIsOnWithoutNotify(true);  // what the box shows comes from the setting
    game.Session().Click(Names::COLLAPSED_BUTTON);
    EXPECT_FALSE(toggle.IsOn());
    game.Session().SetToggle(Names::PATH_HIGHLIGHTING_CHECK_BOX, true);
    EXPECT_EQ(game.Settings().GetInt(Constants::PATH_HIGHLIGHTING), 1);
}

// The panel may only lift a hold of its own. If it opened during another pause, shutting it would
// resume a match that something else still holds.
TEST(OptionsPanel, StaysShutDuringOtherPausesAndLeavesAnEndedMatchAlone) {
    MatchTestGame game;
    game.StoreAfterMainMenu(4, 4);
    game.LoadLevel(4);
    game.StartAndPlay();
    GameManagerScript& gm = game.Controller();

    gm.PauseGame();  // an escaper's caught message
    game.Session().Click(Names::COLLAPSED_BUTTON);
    EXPECT_FALSE(game.Object(Names::COLLAPSABLE_PANEL).ActiveSelf());
    EXPECT_EQ(gm.GameStatus(), GAME_PAUSED);
    gm.UnpauseGame();

    gm.OnGameOver(GAME_LOST);
    // Once the match is over the panel opens and shuts freely, but neither click may turn the lost
    // status into paused or in play.
    game.Session().Click(Names::COLLAPSED_BUTTON);
    EXPECT_TRUE(game.Object(Names::COLLAPSABLE_PANEL).ActiveSelf());
    EXPECT_EQ(gm.GameStatus(), GAME_LOST);
    game.Session().Click(Names::COLLAPSED_BUTTON);
    EXPECT_FALSE(game.Object(Names::COLLAPSABLE_PANEL).ActiveSelf());
    EXPECT_EQ(gm.GameStatus(), GAME_LOST);
}

// Skipping stores 2 where a won tutorial stores 1. Either value makes the next load of level 1 an
// ordinary match.
TEST(SkipTutorial, MarksItSkippedAndReloadsTheFirstLevelWithoutAReport) {
    MatchTestGame game;
    game.StoreAfterMainMenu(1, 1);
    game.LoadLevel(1);
    game.Controller().StartGame();
    game.Session().RunFrames(1);
    // The scene name is the same before and after, so a different controller address is what shows
    // the reload. The old pointer is compared, not dereferenced.
    const GameManagerScript* tutorialController = &game.Controller();
    game.Session().Click(Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON);
    EXPECT_EQ(game.Settings().GetInt(Constants::NAVIGATION_CONTROLS_EDUCATION), 2);
    EXPECT_EQ(game.SceneName(), ChaseSceneName(1));
    EXPECT_NE(&game.Controller(), tutorialController);
    EXPECT_FALSE(game.Controller().IsNavigationControlsEducationMode());
    EXPECT_TRUE(game.Session().Analytics().events.empty());
}

// The stored angle takes the same path as a move of the slider, so applying it at set-up already
// counts as one use, which is enough to leave out the view angle hint.
TEST(ViewAngle, TheStoredAngleIsAppliedThroughTheSliderAndEveryChangeCounts) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.Settings().SetFloat(Constants::CAMERA_VIEW_ANGLE, 1.5f);
    game.LoadLevel(3);
    SceneObject& camera = game.Object(Names::MAIN_CAMERA);
    const Rotation pitch50 = Rotation::FromEulerDegrees({50.0f, 0.0f, 0.0f});
    // Both heights checked in this test fit 50 + 20 times the angle: 80 at 1.5 and 60 at 0.5.
    EXPECT_EQ(camera.Position(), (Vec3{0.0f, 80.0f, -30.0f}));
    // A turn about the x axis alone has no y or z part in its quaternion, so x and w describe it.
    EXPECT_FLOAT_EQ(camera.WorldRotation().x, pitch50.x);
    EXPECT_FLOAT_EQ(camera.WorldRotation().w, pitch50.w);
    EXPECT_EQ(game.Settings().GetInt(Constants::TOTAL_VIEW_ANGLES_USED), 1);

    game.Controller().StartGame();  // the slider works during the countdown too
    game.Session().SetSlider(Names::VIEW_ANGLE_SLIDER, 0.5f);
    EXPECT_EQ(camera.Position(), (Vec3{0.0f, 60.0f, -30.0f}));
    EXPECT_EQ(game.Settings().GetFloat(Constants::CAMERA_VIEW_ANGLE), 0.5f);
    EXPECT_EQ(game.Settings().GetInt(Constants::TOTAL_VIEW_ANGLES_USED), 2);
}

// With no angle stored the camera keeps its place and no use is counted, so the total is not even
// written.
TEST(ViewAngle, TheDefaultAngleLeavesTheSceneCameraAndCountsNothing) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    EXPECT_EQ(game.Object(Names::MAIN_CAMERA).Position(), Constants::CAMERA_INIT_POS);  // where the scene put it
    EXPECT_FALSE(game.Settings().HasKey(Constants::TOTAL_VIEW_ANGLES_USED));
}

// Button and caption slide together: at -350 with the view off and at -210 with it on, 140 units
// higher. The arrow image changes with them.
TEST(FirstPersonCamera, FollowsTheStoredChoiceAndTheButton) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    // Stored before the level loads, because the set-up is what applies it.
    game.Settings().SetInt(Constants::FIRST_PERSON_VIEW, 0);
    game.LoadLevel(3);
    SceneObject& fpsCamera = game.Object(Names::FIRST_PERSON_CAMERA);
    SceneObject& buttonObject = game.Object(Names::FPS_CAMERA_BUTTON);
    const Button& button = *buttonObject.GetComponent<Button>();
    auto position = [](SceneObject& object) { return object.GetComponent<RectTransform>()->anchoredPosition; };

    EXPECT_FALSE(fpsCamera.ActiveSelf());
    EXPECT_EQ(position(buttonObject), (Vec2{-500.0f, -350.0f}));
    EXPECT_EQ(position(game.Object(Names::FPS_CAMERA_TEXT)), (Vec2{-380.0f, -350.0f}));
    EXPECT_EQ(button.image, "GreyLeftArrow");

    game.Session().Click(Names::FPS_CAMERA_BUTTON);
    EXPECT_TRUE(fpsCamera.ActiveSelf());
    EXPECT_EQ(position(buttonObject), (Vec2{-500.0f, -210.0f}));
    EXPECT_EQ(position(game.Object(Names::FPS_CAMERA_TEXT)), (Vec2{-380.0f, -210.0f}));
    EXPECT_EQ(button.image, "GreyDownArrow");
    // The click stores the choice as well, so the next match opens with the view on.
    EXPECT_EQ(game.Settings().GetInt(Constants::FIRST_PERSON_VIEW), 1);
}

}  // namespace
}  // namespace cornered
