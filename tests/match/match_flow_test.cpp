// The match controller's state machine, driven as a scene would drive it: set-up, the start
// countdown, the chase timer, pauses, game over with level unlocking, the won sequence,
// the back key and dialog, music and the buttons of the lost screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/constants.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widgets.h"
#include "scenes/chase_scene_builder.h"
#include "scenes/chase_scene_names.h"
#include "tests/match/match_test_scene.h"

namespace cornered {
namespace {

using Names = ChaseSceneNames;
using testing::MatchTestGame;

// The four texts in the order in which an ordinary countdown shows them.
constexpr const char* COUNTDOWN_TEXTS[] = {Names::GOAL_TEXT, Names::ONE_TEXT, Names::TWO_TEXT, Names::GO_TEXT};

// The countdown text on show, or "" when none is.
std::string ShownCountdownText(MatchTestGame& game) {
    std::string shown;
    // Names are joined, so two texts on show at once match no expected value.
    for (const char* name : COUNTDOWN_TEXTS) {
        if (game.Object(name).ActiveSelf()) shown += name;
    }
    return shown;
}

// For widget objects only: the component is dereferenced unchecked.
Vec2 AnchoredPosition(SceneObject& object) { return object.GetComponent<RectTransform>()->anchoredPosition; }

// The controls are either one block, placed left or right, or two halves at the sides. Block and
// halves must never be active together, and a missing choice means the split layout.
TEST(MatchSetUp, PlacesTheControlLayoutFromTheStoredChoice) {
    struct Case {
        std::optional<int32_t> stored;
        bool split;
        // Read only for the block; the split rows leave it at its default.
        Vec2 blockPosition;
    };
    const std::vector<Case> cases = {
        {std::nullopt, true, {}},
        {Constants::SPLIT, true, {}},
        {Constants::RIGHT, false, {750.0f, 150.0f}},
        {Constants::LEFT, false, {-750.0f, 150.0f}},
        {7, false, {-750.0f, 150.0f}},  // no layout: the block goes to the left
    };
    for (const Case& c : cases) {
        MatchTestGame game;
        game.StoreAfterMainMenu();
        // The empty case writes nothing, so that the controller meets a missing key and not a
        // stored default.
        if (c.stored) game.Settings().SetInt(Constants::NAVIGATION_CONTROLS, *c.stored);
        game.LoadLevel(3);
        const std::string label = c.stored ? std::to_string(*c.stored) : "missing";
        EXPECT_EQ(game.Object(Names::CONTROLS).ActiveSelf(), !c.split) << label;
        EXPECT_EQ(game.Object(Names::SPLIT_CONTROLS_LEFT).ActiveSelf(), c.split) << label;
        EXPECT_EQ(game.Object(Names::SPLIT_CONTROLS_RIGHT).ActiveSelf(), c.split) << label;
        if (!c.split) {
            EXPECT_EQ(AnchoredPosition(game.Object(Names::CONTROLS)), c.blockPosition) << label;
        }
    }
}

// One stored volume serves both sounds, and a missing one falls back to the default.
TEST(MatchSetUp, SetsTheStoredMusicVolumeOnMusicAndApplause) {
    for (const std::optional<float> stored : {std::optional<float>(), std::optional<float>(0.25f)}) {
        MatchTestGame game;
        game.StoreAfterMainMenu();
        if (stored) game.Settings().SetFloat(Constants::MUSIC_VOLUME, *stored);
        game.LoadLevel(3);
        const float expected = stored.value_or(Constants::DEFAULT_MUSIC_VOLUME);
        EXPECT_EQ(game.Object(Names::CHASE_MUSIC).GetComponent<AudioSource>()->volume, expected);
        EXPECT_EQ(game.Object(Names::APPLAUSE_SOUND).GetComponent<AudioSource>()->volume, expected);
    }
}

TEST(MatchSetUp, StartsNotStartedWithThePanelButtonHidden) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    EXPECT_EQ(game.Controller().GameStatus(), GAME_NOT_STARTED);
    EXPECT_FALSE(game.Object(Names::COLLAPSED_BUTTON).ActiveSelf());
    EXPECT_EQ(game.Controller().ChaseTime(), 0.0f);
    // The effect is already picked at set-up, long before a win. The test pins down only the
    // prefix of its name, not which one it is.
    const SceneObject* effect = game.Controller().WinEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->Name().starts_with(Names::WIN_EFFECT_PREFIX)) << effect->Name();
}

TEST(StartCountdown, ShowsEachStageAfterItsTimeThenBeginsPlay) {
    struct Stage {
        double elapsed;
        std::string shown;
        int32_t status;
    };
    // Every comparison is "later than": at exactly 2 s the goal text still shows.
    const std::vector<Stage> stages = {
        {0.125, Names::GOAL_TEXT, GAME_PAUSED},
        {2.0, Names::GOAL_TEXT, GAME_PAUSED},
        {2.125, Names::ONE_TEXT, GAME_PAUSED},
        {3.0, Names::ONE_TEXT, GAME_PAUSED},
        {3.125, Names::TWO_TEXT, GAME_PAUSED},
        {4.0, Names::TWO_TEXT, GAME_PAUSED},
        {4.125, Names::GO_TEXT, GAME_PAUSED},
        {5.0, Names::GO_TEXT, GAME_PAUSED},
        {5.125, "", GAME_IN_PLAY},
    };
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    game.Controller().StartGame();
    const float started = game.RealTime();
    // The elapsed times are all multiples of the 0.125 s frame, so the loop below stops exactly on
    // each of them and never past it.
    for (const Stage& stage : stages) {
        while (game.RealTime() - started < stage.elapsed) game.Session().RunFrames(1);
        EXPECT_EQ(ShownCountdownText(game), stage.shown) << stage.elapsed;
        EXPECT_EQ(game.Controller().GameStatus(), stage.status) << stage.elapsed;
        // The panel button and the chase time appear with play itself, not during the countdown,
        // although the status reads paused all that while.
        const bool playing = stage.status == GAME_IN_PLAY;
        EXPECT_EQ(game.Object(Names::COLLAPSED_BUTTON).ActiveSelf(), playing) << stage.elapsed;
        EXPECT_EQ(game.Object(Names::CHASE_TIME_OBJ).ActiveSelf(), playing) << stage.elapsed;
    }
}

// A six second frame is past every limit at once. The countdown runs through the texts up to the
// last within that frame but leaves the start of play to the next, so the player still sees the go
// text.
TEST(StartCountdown, ALongFramePassesFromGoalToGoAndGoStillShowsOneFrame) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    game.Controller().StartGame();
    game.Session().SetFrameTime(6.0);
    game.Session().RunFrames(1);
    EXPECT_EQ(ShownCountdownText(game), Names::GO_TEXT);
    EXPECT_EQ(game.Controller().GameStatus(), GAME_PAUSED);
    game.Session().RunFrames(1);
    EXPECT_EQ(ShownCountdownText(game), "");
    EXPECT_EQ(game.Controller().GameStatus(), GAME_IN_PLAY);
}

// The tutorial has a countdown of its own: instead of the four texts, its explanation and the skip
// button stay up. At exactly 3 s it still waits; the frame after begins play.
TEST(StartCountdown, TheTutorialShowsItsTextAndSkipButtonForThreeSeconds) {
    MatchTestGame game;
    game.StoreAfterMainMenu(1, 1);
    game.LoadLevel(1);
    // Level 1 counts as the tutorial only while its setting does not mark it done or skipped; the
    // rest of the test means nothing otherwise.
    ASSERT_TRUE(game.Controller().IsNavigationControlsEducationMode());
    game.Controller().StartGame();
    const float started = game.RealTime();
    game.Session().RunFrames(1);
    EXPECT_TRUE(game.Object(Names::NAV_CONTROLS_EDUCATION_TEXT).ActiveSelf());
    EXPECT_TRUE(game.Object(Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON).ActiveSelf());
    EXPECT_EQ(ShownCountdownText(game), "");
    while (game.RealTime() - started < 3.0f) game.Session().RunFrames(1);
    EXPECT_EQ(game.Controller().GameStatus(), GAME_PAUSED);
    game.Session().RunFrames(1);
    EXPECT_EQ(game.Controller().GameStatus(), GAME_IN_PLAY);
    EXPECT_FALSE(game.Object(Names::NAV_CONTROLS_EDUCATION_TEXT).ActiveSelf());
    EXPECT_FALSE(game.Object(Names::SKIP_NAV_CONTROLS_EDUCATION_BUTTON).ActiveSelf());
    // The tutorial is about the direction buttons: no panel and no speed aids in it.
    game.Session().Wait(6.0);
    EXPECT_FALSE(game.Object(Names::COLLAPSED_BUTTON).ActiveSelf());
    EXPECT_FALSE(game.Object(Names::SPEED_UP_BUTTON).GetComponent<Button>()->interactable);
    EXPECT_FALSE(game.Object(Names::SLOW_DOWN_BUTTON).GetComponent<Button>()->interactable);
}

// The time is multiplied by ten, rounded to a whole number with halves going to the even one, and
// divided by ten: 0.25 gives 2.5, then 2, then 0.2, while 0.35 gives 3.5, then 4, then 0.4.
// Working in double would turn 0.35 into 0.3.
TEST(ChaseTimer, RoundsTenthsHalfToEvenInFloatArithmetic) {
    struct Case {
        float seconds;
        float shown;
    };
    const std::vector<Case> cases = {
        {0.05f, 0.0f},                   // tenfold exactly 0.5 in float
        {0.15f, 0.2f},                   // tenfold exactly 1.5 in float
        {0.25f, 0.2f},   {0.35f, 0.4f},  // 3.4999999 in double, 3.5 in float
        {12.34f, 12.3f}, {7.0f, 7.0f},  {0.0f, 0.0f},
    };
    // Exact comparison is right here: a small whole number divided by ten in float gives the same
    // nearest float as the literal, for example 123 / 10 and 12.3f.
    for (const Case& c : cases) EXPECT_EQ(GameManagerScript::RoundChaseTime(c.seconds), c.shown) << c.seconds;
}

// The label drops a zero decimal, so sixteen frames of 0.125 s read as 2 and not 2.0. The
// controller returns the rounded time too, not the raw one.
TEST(ChaseTimer, CountsPlayOnlyAndShowsTheLabel) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    game.StartAndPlay();
    GameManagerScript& gm = game.Controller();
    EXPECT_EQ(game.Session().LabelText(Names::CHASE_TIME_TEXT), "Chase Time: 0 s");
    game.Session().RunFrames(10);  // 1.25 s: tenfold 12.5 goes to 12
    EXPECT_EQ(gm.ChaseTime(), 1.2f);
    EXPECT_EQ(game.Session().LabelText(Names::CHASE_TIME_TEXT), "Chase Time: 1.2 s");
    game.Session().RunFrames(4);  // 1.75 s: tenfold 17.5 goes to 18
    EXPECT_EQ(game.Session().LabelText(Names::CHASE_TIME_TEXT), "Chase Time: 1.8 s");
    game.Session().RunFrames(2);
    EXPECT_EQ(game.Session().LabelText(Names::CHASE_TIME_TEXT), "Chase Time: 2 s");

    gm.PauseGame();
    // Three seconds of pause that must not turn up in the time afterwards.
    game.Session().Wait(3.0);
    EXPECT_EQ(gm.ChaseTime(), 2.0f);
    gm.UnpauseGame();
    game.Session().RunFrames(10);  // 2 s before the pause and 1.25 s after it
    // 3.25 s of play: tenfold 32.5 goes to the even 32.
    EXPECT_EQ(gm.ChaseTime(), 3.2f);
    EXPECT_EQ(game.Session().LabelText(Names::CHASE_TIME_TEXT), "Chase Time: 3.2 s");
}

// A pause is refused before the start, during the countdown and after the end. In the countdown
// the status reads paused anyway, so there the test looks at whether the countdown carries on.
TEST(PauseGame, HoldsOnlyAMatchInPlay) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    GameManagerScript& gm = game.Controller();
    gm.PauseGame();
    EXPECT_EQ(gm.GameStatus(), GAME_NOT_STARTED);
    gm.StartGame();
    game.Session().RunFrames(1);
    gm.PauseGame();
    game.Session().RunFrames(1);
    EXPECT_EQ(ShownCountdownText(game), Names::GOAL_TEXT);  // the countdown goes on
    // Reaching play without any unpause proves that the call above did not hold the countdown.
    game.RunUntilStatus(GAME_IN_PLAY);
    gm.OnGameOver(GAME_LOST);
    gm.PauseGame();
    EXPECT_EQ(gm.GameStatus(), GAME_LOST);
}

// A stray unpause must neither start a match that has not begun nor bring an ended one back into
// play.
TEST(UnpauseGame, ResumesOnlyAHeldMatch) {
    for (const int32_t end : {GAME_WON, GAME_LOST}) {
        MatchTestGame game;
        game.StoreAfterMainMenu();
        game.LoadLevel(3);
        GameManagerScript& gm = game.Controller();
        gm.UnpauseGame();
        EXPECT_EQ(gm.GameStatus(), GAME_NOT_STARTED);
        game.StartAndPlay();
        gm.OnGameOver(end);
        const float chaseTime = gm.ChaseTime();
        gm.UnpauseGame();
        // A second in which a clock wrongly set going again would change the chase time.
        game.Session().Wait(1.0);
        EXPECT_EQ(gm.GameStatus(), end);
        EXPECT_EQ(gm.ChaseTime(), chaseTime);
    }
}
// A win selects the level after the stored one and raises the highest unlocked level to it where
// that is lower. Winning level 2 with 5 unlocked selects 3 and leaves 5; winning 15 with 15
// unlocked changes nothing and so saves nothing.
TEST(GameOver, AWinUnlocksAndSelectsTheNextLevel) {
    struct Case {
        int32_t maxUnlocked;
        int32_t selected;
        int32_t expectedMaxUnlocked;
        int32_t expectedSelected;
        bool saved;
    };
    const std::vector<Case> cases = {
        {3, 3, 4, 4, true},
        {5, 2, 5, 3, true},
        {14, 14, 15, 15, true},
        {15, 9, 15, 10, true},
        {15, 15, 15, 15, false},
        // A stored level that is no level plays as level 1: level 2 comes next, never 100.
        {4, 99, 4, 2, true},
        {4, -3, 4, 2, true},
        {1, 0, 2, 2, true},
        {0, 0, 2, 2, true},
        // The last level won with fewer unlocked (a hand-edited file) unlocks every level, and no
        // level past the last.
        {3, 15, 15, 15, true},
    };
    for (const Case& c : cases) {
        MatchTestGame game;
        game.StoreAfterMainMenu(c.selected, c.maxUnlocked);
        // Level 1 is the tutorial until it is done; these are the matches after it.
        game.Settings().SetInt(Constants::NAVIGATION_CONTROLS_EDUCATION, 1);
        // The same scene is loaded for every row: what a win unlocks follows from the stored
        // level, not from the scene that is playing. The row 14/14 reaches 15 from here.
        game.LoadLevel(2);
        game.StartAndPlay();
        const int savesBefore = game.Settings().SaveCount();
        game.Controller().OnGameOver(GAME_WON);
        const std::string label = std::to_string(c.maxUnlocked) + "/" + std::to_string(c.selected);
        EXPECT_EQ(game.Settings().GetInt(Constants::MAX_UNLOCKED_LEVEL), c.expectedMaxUnlocked) << label;
        EXPECT_EQ(game.Settings().GetInt(Constants::SELECTED_LEVEL), c.expectedSelected) << label;
        // Both numbers go out in a single save. The difference is taken so that saves made while
        // the match was set up do not count.
        EXPECT_EQ(game.Settings().SaveCount() - savesBefore, c.saved ? 1 : 0) << label;
    }
}

// Applause takes the place of the chase music. No play again button appears, because a won match
// moves on by itself.
TEST(GameOver, AWinShowsItsMessageEffectAndApplause) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    game.StartAndPlay();
    GameManagerScript& gm = game.Controller();
    gm.OnGameOver(GAME_WON);
    EXPECT_EQ(gm.GameStatus(), GAME_WON);
    EXPECT_TRUE(game.Object(Names::YOU_WON_TEXT).ActiveSelf());
    EXPECT_TRUE(gm.WinEffect()->ActiveSelf());
    EXPECT_TRUE(game.Object(Names::APPLAUSE_SOUND).ActiveSelf());
    EXPECT_FALSE(game.Object(Names::CHASE_MUSIC).ActiveSelf());
    EXPECT_FALSE(game.Object(Names::PLAY_AGAIN_BUTTON).ActiveSelf());
}

// A lost match waits for the player, so its buttons appear at once and the selected level stays as
// it was.
TEST(GameOver, ALossShowsItsMessageAndButtons) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    game.StartAndPlay();
    game.Controller().OnGameOver(GAME_LOST);
    EXPECT_EQ(game.Controller().GameStatus(), GAME_LOST);
    for (const char* name : {Names::YOU_LOST_TEXT, Names::PLAY_AGAIN_BUTTON, Names::MAIN_MENU_BUTTON}) {
        EXPECT_TRUE(game.Object(name).ActiveSelf()) << name;
    }
    EXPECT_FALSE(game.Object(Names::YOU_WON_TEXT).ActiveSelf());
    EXPECT_EQ(game.Settings().GetInt(Constants::SELECTED_LEVEL), 3);
}

// Several escapers or a late event may report an end more than once. The first report decides; if
// the second win counted, level 5 would be unlocked and two events sent.
TEST(GameOver, AMatchEndsOnceEvenWhenItsEndIsReportedTwice) {
    MatchTestGame game;
    game.StoreAfterMainMenu(3, 3);
    game.LoadLevel(3);
    game.StartAndPlay();
    game.Controller().OnGameOver(GAME_WON);
    game.Controller().OnGameOver(GAME_WON);
    game.Controller().OnGameOver(GAME_LOST);
    EXPECT_EQ(game.Controller().GameStatus(), GAME_WON);
    EXPECT_EQ(game.Settings().GetInt(Constants::MAX_UNLOCKED_LEVEL), 4);
    EXPECT_EQ(game.Settings().GetInt(Constants::SELECTED_LEVEL), 4);
    EXPECT_EQ(game.Session().Analytics().events.size(), 1u);
}

// Five seconds of win effect are followed by five of orbit, then the levels scene loads. The
// camera circles the point x 0, z 50 at a distance of 150 and a height of 50, from 180 degrees to
// 540: 320 frames of 1.125 degrees make the full turn.
TEST(WonSequence, CirclesTheCameraRoundTheBoardThenLoadsTheLevels) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    game.StartAndPlay();
    GameManagerScript& gm = game.Controller();
    // 1/64 s frames: 1.125 degrees of orbit each, exact in float.
    game.Session().SetFrameTime(1.0 / 64.0);
    gm.OnGameOver(GAME_WON);
    const float wonAt = game.RealTime();
    SceneObject* effect = gm.WinEffect();
    SceneObject& camera = game.Object(Names::MAIN_CAMERA);
    const Vec3 cameraBefore = camera.Position();

    while (game.RealTime() - wonAt < 5.0f) game.Session().RunFrames(1);
    // At exactly 5 s nothing has changed yet; the orbit begins in the frame after.
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_EQ(camera.Position(), cameraBefore);
    EXPECT_TRUE(game.Object(Names::SPEED_UP_BUTTON).ActiveSelf());

    game.Session().RunFrames(1);  // the first orbit frame
    EXPECT_FALSE(effect->ActiveSelf());
    // Every control is hidden for the orbit, whichever layout was in use.
    for (const char* name : {Names::CONTROLS, Names::SPLIT_CONTROLS_LEFT, Names::SPLIT_CONTROLS_RIGHT,
                             Names::SPEED_UP_BUTTON, Names::SLOW_DOWN_BUTTON}) {
        EXPECT_FALSE(game.Object(name).ActiveSelf()) << name;
    }
    const Vec3 start = camera.Position();
    // This frame has already turned the camera to 181.125 degrees, which puts x near -2.9 and z
    // near -99.97; the tolerances leave room for that one step.
    EXPECT_NEAR(start.x, 0.0f, 3.5f);
    EXPECT_FLOAT_EQ(start.y, 50.0f);
    EXPECT_NEAR(start.z, -100.0f, 0.1f);
    // Turning the forward axis by the camera's rotation gives its line of sight, here along +z
    // towards the middle of the orbit.
    const Vec3 startForward = camera.WorldRotation().Rotate({0.0f, 0.0f, 1.0f});
    EXPECT_GT(startForward.z, 0.999f);

    while (gm.RotatingCameraAngle() < 270.0f) game.Session().RunFrames(1);
    // Eighty steps of 1.125 degrees after 180, with no rounding on the way, so the angle can be
    // compared exactly.
    ASSERT_EQ(gm.RotatingCameraAngle(), 270.0f);
    const Vec3 quarter = camera.Position();
    // A quarter turn on, the camera stands 150 to the left of the middle and looks along +x. The
    // sine and cosine are rounded, hence the small tolerances.
    EXPECT_NEAR(quarter.x, -150.0f, 1e-3f);
    EXPECT_NEAR(quarter.y, 50.0f, 1e-3f);
    EXPECT_NEAR(quarter.z, 50.0f, 1e-3f);
    const Vec3 quarterForward = camera.WorldRotation().Rotate({0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(quarterForward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(quarterForward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(quarterForward.z, 0.0f, 1e-5f);

    while (game.RealTime() - wonAt < 10.0f) game.Session().RunFrames(1);
    // At exactly 10 s the match scene is still there, so its controller can still be read; the
    // next frame replaces it.
    EXPECT_EQ(game.SceneName(), ChaseSceneName(3));
    EXPECT_EQ(gm.RotatingCameraAngle(), 540.0f);  // one full turn over the five seconds
    game.Session().RunFrames(1);
    EXPECT_EQ(game.SceneName(), Constants::LEVELS_SCENE);
}

// Winning the tutorial only marks it done. Level 1 stays selected and comes again as an ordinary
// match, with level 2 still locked.
TEST(WonSequence, AWonTutorialUnlocksNothingAndRestartsTheFirstLevelWithoutIt) {
    MatchTestGame game;
    game.StoreAfterMainMenu(1, 1);
    game.LoadLevel(1);
    game.StartAndPlay();
    game.Controller().OnGameOver(GAME_WON);
    EXPECT_EQ(game.Settings().GetInt(Constants::MAX_UNLOCKED_LEVEL), 1);
    EXPECT_EQ(game.Settings().GetInt(Constants::SELECTED_LEVEL), 1);
    const GameManagerScript* tutorialController = &game.Controller();
    game.Session().Wait(10.0);
    // The scene name does not change across the reload, so the controller's address tells before
    // from after: the same at 10 s, another one a frame later.
    EXPECT_EQ(&game.Controller(), tutorialController);
    game.Session().RunFrames(1);
    EXPECT_EQ(game.SceneName(), ChaseSceneName(1));
    EXPECT_NE(&game.Controller(), tutorialController);
    EXPECT_EQ(game.Settings().GetInt(Constants::NAVIGATION_CONTROLS_EDUCATION), 1);
    // The new controller gets a frame of its own before its mode and status are read.
    game.Session().RunFrames(1);
    EXPECT_FALSE(game.Controller().IsNavigationControlsEducationMode());
    EXPECT_EQ(game.Controller().GameStatus(), GAME_NOT_STARTED);
}

// The key stays down for six frames but must act once. The frame of the press still counts as
// chase: 1 s and 0.125 s, of which tenfold 11.25 goes to 11.
TEST(BackKey, HeldInPlayPausesOnceAndShowsTheDialog) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    game.StartAndPlay();
    game.Session().RunFrames(8);
    game.Session().SetKey(Key::Escape, true);
    game.Session().RunFrames(1);
    EXPECT_EQ(game.Controller().ChaseTime(), 1.1f);  // 1.125 s
    game.Session().RunFrames(5);
    game.Session().SetKey(Key::Escape, false);
    EXPECT_EQ(game.Controller().GameStatus(), GAME_PAUSED);
    EXPECT_TRUE(game.Session().IsActive(Names::BACK_BUTTON_DIALOG));

    game.Session().Click(Names::NO_BUTTON);
    EXPECT_FALSE(game.Session().IsActive(Names::BACK_BUTTON_DIALOG));
    EXPECT_EQ(game.Controller().GameStatus(), GAME_IN_PLAY);
    // The time goes on from 1.125 s, with none of the dialog in it; tenfold 16.25 goes to 16.
    game.Session().RunFrames(4);  // half a second more of chase: 1.625 s
    EXPECT_EQ(game.Controller().ChaseTime(), 1.6f);
}

// During the countdown and in every pause but the dialog's own the key is ignored, and after a win
// the sequence goes on undisturbed. Only a lost match is left by it, for the main menu.
TEST(BackKey, DoesNothingOutsidePlayAndLeavesALostMatch) {
    enum class When { Countdown, CaughtMessage, OptionsPanel, AfterWin, AfterLoss };
    struct Case {
        When when;
        const char* label;
        // Not compared in the last row, where the match scene has been left and there is no
        // controller to ask.
        int32_t status;
        std::string scene;
    };
    const std::vector<Case> cases = {
        {When::Countdown, "countdown", GAME_PAUSED, ChaseSceneName(3)},
        {When::CaughtMessage, "caught message", GAME_PAUSED, ChaseSceneName(3)},
        {When::OptionsPanel, "options panel", GAME_PAUSED, ChaseSceneName(3)},
        {When::AfterWin, "after a win", GAME_WON, ChaseSceneName(3)},
        {When::AfterLoss, "after a loss", GAME_LOST, Constants::MAIN_MENU_SCENE},
    };
    for (const Case& c : cases) {
        MatchTestGame game;
        game.StoreAfterMainMenu();
        game.LoadLevel(3);
        // The countdown has to be caught midway, so this case cannot use StartAndPlay, which runs
        // on into play.
        if (c.when == When::Countdown) {
            game.Controller().StartGame();
            game.Session().RunFrames(1);
        } else {
            game.StartAndPlay();
        }
        if (c.when == When::CaughtMessage) game.Controller().PauseGame();
        if (c.when == When::OptionsPanel) game.Session().Click(Names::COLLAPSED_BUTTON);
        if (c.when == When::AfterWin) game.Controller().OnGameOver(GAME_WON);
        if (c.when == When::AfterLoss) game.Controller().OnGameOver(GAME_LOST);
        game.Session().SetKey(Key::Escape, true);
        game.Session().RunFrames(1);
        EXPECT_EQ(game.SceneName(), c.scene) << c.label;
        if (c.when != When::AfterLoss) {
            EXPECT_EQ(game.Controller().GameStatus(), c.status) << c.label;
            EXPECT_FALSE(game.Object(Names::BACK_BUTTON_DIALOG).ActiveSelf()) << c.label;
        }
    }
}

// Leaving through the dialog ends a match that was neither won nor lost, so the report goes out on
// yes, not when the dialog opens. It carries the paused status and the time reached.
TEST(BackDialog, YesLeavesForTheMainMenuAndReportsTheAbandonedMatch) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    game.StartAndPlay();
    game.Session().RunFrames(20);  // 2.5 s of chase
    game.Session().SetKey(Key::Escape, true);
    game.Session().RunFrames(1);
    game.Session().SetKey(Key::Escape, false);
    game.Session().Wait(4.0);  // the dialog is read for a while; the chase time stands still
    EXPECT_TRUE(game.Session().Analytics().events.empty());
    game.Session().Click(Names::YES_BUTTON);
    EXPECT_EQ(game.SceneName(), Constants::MAIN_MENU_SCENE);
    const auto& events = game.Session().Analytics().events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parameters.at(3).second, "GAME_PAUSED");
    // 2.5 s and the frame of the key press make 2.625 s; tenfold 26.25 goes to 26.
    EXPECT_EQ(events[0].parameters.at(4).second, "2.6");
}

TEST(Music, SwitchesBetweenChaseMusicAndApplause) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    GameManagerScript& gm = game.Controller();
    SceneObject& music = game.Object(Names::CHASE_MUSIC);
    SceneObject& applause = game.Object(Names::APPLAUSE_SOUND);
    AudioSource& musicSource = *music.GetComponent<AudioSource>();
    // A place in the track that a restart would lose, so the next check can tell going on from
    // starting again.
    musicSource.SetTime(42.0f);

    gm.PlayChaseMusic();  // already playing: it goes on where it is
    EXPECT_EQ(musicSource.Time(), 42.0f);
    gm.PlayApplauseSound();
    EXPECT_FALSE(music.ActiveSelf());
    EXPECT_TRUE(applause.ActiveSelf());
    // Asking again for the sound that is already on must not switch it off.
    gm.PlayApplauseSound();
    EXPECT_TRUE(applause.ActiveSelf());
    gm.PlayChaseMusic();
    EXPECT_TRUE(music.ActiveSelf());
    EXPECT_FALSE(applause.ActiveSelf());
    EXPECT_EQ(musicSource.Time(), 10.0f);  // back in, past the intro
}

// Play again goes by the stored level. A number outside 1 to 15 loads level 1, so a damaged
// setting still leads to a playable scene.
TEST(LostScreen, PlayAgainReloadsTheSelectedLevelAndAStoredLevelOfNoLevelAsTheFirst) {
    struct Case {
        int32_t stored;
        std::string scene;
    };
    const std::vector<Case> cases = {
        {7, ChaseSceneName(7)},  {15, ChaseSceneName(15)}, {0, ChaseSceneName(1)},
        {99, ChaseSceneName(1)}, {-3, ChaseSceneName(1)},
    };
    for (const Case& c : cases) {
        MatchTestGame game;
        game.StoreAfterMainMenu(c.stored, 15);
        // The match is played on level 7 whatever is stored, so a reload that took the current
        // scene would fail in every row but the first.
        game.LoadLevel(7);
        game.StartAndPlay();
        game.Controller().OnGameOver(GAME_LOST);
        game.Session().RunFrames(1);
        game.Session().Click(Names::PLAY_AGAIN_BUTTON);
        EXPECT_EQ(game.SceneName(), c.scene) << c.stored;
        // The one event is that of the loss; starting over adds none.
        EXPECT_EQ(game.Session().Analytics().events.size(), 1u) << c.stored;
    }
}

// The loss was reported when the match ended. Leaving afterwards must not report it again, unlike
// leaving in mid-match through the back dialog.
TEST(LostScreen, MainMenuButtonLeavesWithoutAnotherReport) {
    MatchTestGame game;
    game.StoreAfterMainMenu();
    game.LoadLevel(3);
    game.StartAndPlay();
    game.Controller().OnGameOver(GAME_LOST);
    game.Session().RunFrames(1);
    game.Session().Click(Names::MAIN_MENU_BUTTON);
    EXPECT_EQ(game.SceneName(), Constants::MAIN_MENU_SCENE);
    EXPECT_EQ(game.Session().Analytics().events.size(), 1u);
}

}  // namespace
}  // namespace cornered
