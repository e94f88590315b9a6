// The chaser's movement in a match: which held direction wins, how far a frame takes it,
// and which steps obstacles and the board's edge refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/widgets.h"
#include "tests/chaser/chaser_test_game.h"

namespace cornered::testing {
namespace {

// Speed 8 at a frame time of 1/16 s is a step of exactly 0.5 units.
ChaserSceneOptions ExactStepOptions() {
    ChaserSceneOptions options;
    options.speed = 8.0f;
    // 0.0625 and 0.5 are powers of two and have exact float values, so tests using these options
    // can compare positions with EXPECT_EQ instead of a tolerance.
    options.frameTime = 0.0625;
    return options;
}

enum class HeldButton { Left, Right, Down, Up };

// Presses without releasing, so the direction is still held when the next frame runs.
void PressButton(ChaserScript& chaser, HeldButton button) {
    switch (button) {
        case HeldButton::Left:
            chaser.OnLeftButtonPressed();
            break;
        case HeldButton::Right:
            chaser.OnRightButtonPressed();
            break;
        case HeldButton::Down:
            chaser.OnDownButtonPressed();
            break;
        case HeldButton::Up:
            chaser.OnUpButtonPressed();
            break;
    }
}

TEST(ChaserMovementTest, FirstHeldDirectionInTheOrderLeftRightDownUpWins) {
    struct Case {
        std::string name;
        std::vector<Key> keys;
        std::vector<HeldButton> buttons;
        Vec3 expectedStep;  // speed 10 x 0.02 s
    };
    // Neither the order of pressing nor the kind of input matters. In the two-button row right is
    // pressed first and left still wins, and in the mixed row the down button beats the up key
    // because down ranks before up.
    const std::vector<Case> cases = {
        {"left and right keys", {Key::Left, Key::Right}, {}, {-0.2f, 0.0f, 0.0f}},
        {"right and up keys", {Key::Right, Key::Up}, {}, {0.2f, 0.0f, 0.0f}},
        {"down and up keys", {Key::Down, Key::Up}, {}, {0.0f, 0.0f, -0.2f}},
        {"up key and down button", {Key::Up}, {HeldButton::Down}, {0.0f, 0.0f, -0.2f}},
        {"left and right buttons", {}, {HeldButton::Right, HeldButton::Left}, {-0.2f, 0.0f, 0.0f}},
        {"up button alone", {}, {HeldButton::Up}, {0.0f, 0.0f, 0.2f}},
        {"all four keys", {Key::Up, Key::Down, Key::Right, Key::Left}, {}, {-0.2f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own game, so no key or button stays held from the row before.
        ChaserTestGame game;
        game.StartAndPlay();
        const Vec3 before = game.Position();
        for (Key key : c.keys) game.SetKey(key, true);
        for (HeldButton button : c.buttons) PressButton(game.Chaser(), button);
        game.RunFrames(1);
        const Vec3 moved = game.Position() - before;
        EXPECT_TRUE(NearlyEqual(moved, c.expectedStep, 1e-5f)) << ToText(moved);
        EXPECT_EQ(game.Animation(), "run");
    }
}

TEST(ChaserMovementTest, StopsInTheFrameNothingIsHeldAndStartsAtFullSpeed) {
    ChaserTestGame game;
    game.StartAndPlay();
    const Vec3 start = game.Position();

    game.SetKey(Key::Right, true);
    game.RunFrames(5);
    // Five frames of 10 x 0.02 = 0.2 units make 1.0. A chaser that had to gather speed would fall
    // short of it.
    EXPECT_NEAR(game.Position().x - start.x, 1.0f, 1e-4f);
    EXPECT_EQ(game.Animation(), "run");

    game.SetKey(Key::Right, false);
    const Vec3 released = game.Position();
    game.RunFrames(1);
    // Compared exactly, since a frame with nothing held must not touch the position at all; a
    // glide of any length would fail here.
    EXPECT_EQ(game.Position(), released);
    EXPECT_EQ(game.Animation(), "idle");

    // The on-screen button works the same: held, then released.
    game.Chaser().OnDownButtonPressed();
    game.RunFrames(1);
    EXPECT_NEAR(game.Position().z - released.z, -0.2f, 1e-5f);
    game.Chaser().OnDownButtonReleased();
    const Vec3 afterButton = game.Position();
    game.RunFrames(1);
    EXPECT_EQ(game.Position(), afterButton);
    EXPECT_EQ(game.Animation(), "idle");
}

TEST(ChaserMovementTest, DistancePerFrameIsSpeedTimesMultiplierTimesFrameTime) {
    struct Case {
        std::string name;
        bool speedUp;
        bool resetAfter;
        float expected;
    };
    // The base step is 10 x 0.02 = 0.2 units. A speed-up multiplies it by 1.5, giving 0.3, and the
    // reset must bring back 0.2 exactly once the boost is over.
    const std::vector<Case> cases = {
        {"normal speed", false, false, 0.2f},
        {"during a speed-up", true, false, 0.3f},
        {"after the speed-up ended", true, true, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaserTestGame game;
        game.StartAndPlay();
        if (c.speedUp) game.Chaser().IncreaseSpeed();
        if (c.resetAfter) game.Chaser().ResetSpeed();
        const Vec3 before = game.Position();
        game.SetKey(Key::Up, true);
        game.RunFrames(1);
        EXPECT_NEAR(game.Position().z - before.z, c.expected, 1e-5f);
        // The step runs along z alone, so x and y must keep their values.
        EXPECT_FLOAT_EQ(game.Position().x, before.x);
        EXPECT_FLOAT_EQ(game.Position().y, before.y);
    }
}

TEST(ChaserMovementTest, ObstacleBoxesRefuseOverlappingAndTouchingSteps) {
    // The chaser's box is its local scale (2): x from -1 to 1 at the start. A step left
    // of 0.5 makes it -1.5 to 0.5.
    struct Case {
        std::string name;
        TestObstacle obstacle;
        bool moves;
    };
    // After the step the chaser's left side is at x -1.5. An obstacle ending at -1.25 reaches into
    // the box and one ending at -1.5 meets its face, so both refuse the step; one ending at -1.75
    // leaves a gap of 0.25. In the corner row the obstacle also begins at z 1, where the chaser's
    // box ends, so they share just an edge. In the last row it begins at y 1.5, over the box's top
    // at 1, which shows that height counts too.
    const std::vector<Case> cases = {
        {"overlapping after the step", {{-3.0f, -5.0f, -3.0f}, {-1.25f, 5.0f, 3.0f}}, false},
        {"touching after the step", {{-3.0f, -5.0f, -3.0f}, {-1.5f, 5.0f, 3.0f}}, false},
        {"a gap left after the step", {{-3.0f, -5.0f, -3.0f}, {-1.75f, 5.0f, 3.0f}}, true},
        {"touching only at a corner", {{-3.0f, -5.0f, 1.0f}, {-1.5f, 5.0f, 3.0f}}, false},
        {"inactive obstacle in the way", {{-3.0f, -5.0f, -3.0f}, {-1.25f, 5.0f, 3.0f}, false}, true},
        {"above the chaser", {{-3.0f, 1.5f, -3.0f}, {-1.25f, 5.0f, 3.0f}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaserSceneOptions options = ExactStepOptions();
        options.chaserStart = {0.0f, 0.0f, 0.0f};
        options.obstacles = {c.obstacle};
        ChaserTestGame game(options);
        game.StartAndPlay();
        game.SetKey(Key::Left, true);
        game.RunFrames(1);
        EXPECT_EQ(game.Position(), (c.moves ? Vec3{-0.5f, 0.0f, 0.0f} : Vec3{0.0f, 0.0f, 0.0f}));
        // A refused step shows idle even though the key is still down: the animation follows the
        // movement, not the input.
        EXPECT_EQ(game.Animation(), c.moves ? "run" : "idle");
    }
}

TEST(ChaserMovementTest, RefusedStepTriesNoOtherHeldDirection) {
    ChaserSceneOptions options = ExactStepOptions();
    options.chaserStart = {0.0f, 0.0f, 0.0f};
    options.obstacles = {{{-3.0f, -5.0f, -3.0f}, {-1.25f, 5.0f, 3.0f}}};
    ChaserTestGame game(options);
    game.StartAndPlay();

    // First a free step up, so facing, camera and glow have a pose to keep.
    game.SetKey(Key::Up, true);
    // This moves the chaser to z 0.5, so its box spans z -0.5 to 1.5. That still lies within the
    // obstacle's -3 to 3, and a step left stays blocked.
    game.RunFrames(1);
    const Vec3 afterUp = game.Position();
    const Vec3 camera = game.Object("FirstPersonCamera").Position();
    const Vec3 glow = game.Object("RedGlowDisc").Position();
    const Vec3 facing = game.ModelForward();

    game.SetKey(Key::Left, true);  // blocked, and tested before up
    // Up is still held through these frames. Falling back to it would carry the chaser 3 x 0.5 =
    // 1.5 units and change the pose saved above.
    game.RunFrames(3);
    EXPECT_EQ(game.Position(), afterUp);
    EXPECT_EQ(game.Animation(), "idle");
    EXPECT_EQ(game.Object("FirstPersonCamera").Position(), camera);
    EXPECT_EQ(game.Object("RedGlowDisc").Position(), glow);
    EXPECT_TRUE(NearlyEqual(game.ModelForward(), facing));

    // With left released, up is the first held direction again and needs no new press to take
    // effect.
    game.SetKey(Key::Left, false);
    game.RunFrames(1);
    EXPECT_EQ(game.Position(), (afterUp + Vec3{0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(game.Animation(), "run");
}

TEST(ChaserMovementTest, BoardRectangleBoundsAreInclusive) {
    struct Case {
        std::string name;
        Vec3 start;
        Key key;
        Vec3 expected;
    };
    // The chaser's position must stay within x -60 to 50 and z -10 to 100. A step that lands on a
    // bound is taken, as from 49.5 to 50, and one that would pass it is dropped whole, as from 50
    // to 50.5. The chaser is never moved part of the way.
    const std::vector<Case> cases = {
        {"right at x 50", {50.0f, -2.5f, 20.0f}, Key::Right, {50.0f, -2.5f, 20.0f}},
        {"left at x 50", {50.0f, -2.5f, 20.0f}, Key::Left, {49.5f, -2.5f, 20.0f}},
        {"right onto x 50", {49.5f, -2.5f, 20.0f}, Key::Right, {50.0f, -2.5f, 20.0f}},
        {"left into the exit strip", {-50.0f, -2.5f, 20.0f}, Key::Left, {-50.5f, -2.5f, 20.0f}},
        {"left onto x -60", {-59.5f, -2.5f, 20.0f}, Key::Left, {-60.0f, -2.5f, 20.0f}},
        {"left at x -60", {-60.0f, -2.5f, 20.0f}, Key::Left, {-60.0f, -2.5f, 20.0f}},
        {"up at z 100", {0.0f, -2.5f, 100.0f}, Key::Up, {0.0f, -2.5f, 100.0f}},
        {"down into the front strip", {0.0f, -2.5f, 0.0f}, Key::Down, {0.0f, -2.5f, -0.5f}},
        {"down onto z -10", {0.0f, -2.5f, -9.5f}, Key::Down, {0.0f, -2.5f, -10.0f}},
        {"down at z -10", {0.0f, -2.5f, -10.0f}, Key::Down, {0.0f, -2.5f, -10.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaserSceneOptions options = ExactStepOptions();
        options.chaserStart = c.start;
        ChaserTestGame game(options);
        game.StartAndPlay();
        game.SetKey(c.key, true);
        game.RunFrames(1);
        EXPECT_EQ(game.Position(), c.expected) << ToText(game.Position());
    }
}

TEST(ChaserMovementTest, HeldLeftRunsThroughTheExitStripAndStopsAtTheBoardEdge) {
    ChaserSceneOptions options = ExactStepOptions();
    options.chaserStart = {-45.0f, -2.5f, 20.0f};
    ChaserTestGame game(options);
    game.StartAndPlay();
    game.SetKey(Key::Left, true);
    // The edge is reached after 30 frames of 0.5 units. The last 10 frames are refused, which is
    // why the animation ends as idle with the key still held.
    game.RunFrames(40);  // 20 units' worth; the edge is 15 away
    EXPECT_EQ(game.Position(), (Vec3{-60.0f, -2.5f, 20.0f}));
    EXPECT_EQ(game.Animation(), "idle");
}

TEST(ChaserMovementTest, StandsStillUntilPlayBegins) {
    ChaserTestGame game;
    const Vec3 start = game.Position();
    // A key and a button are both held from here on and never released, so each later check covers
    // both kinds of input.
    game.SetKey(Key::Right, true);
    game.Chaser().OnUpButtonPressed();
    game.RunFrames(10);
    EXPECT_EQ(game.Position(), start);
    EXPECT_EQ(game.Animation(), "idle");

    game.Controller().StartGame();  // the countdown pauses the match
    game.RunFrames(10);
    EXPECT_EQ(game.Controller().GameStatus(), GAME_PAUSED);
    EXPECT_EQ(game.Position(), start);
    EXPECT_EQ(game.Animation(), "idle");

    game.RunUntilStatus(GAME_IN_PLAY);
    // Right ranks before up, so the key wins over the held button and the chaser moves along x.
    EXPECT_GT(game.Position().x, start.x);  // the held key counts from the first play frame
}

TEST(ChaserMovementTest, ClickStepsOneFrameOnlyInPlayAndNeverIntoAnObstacle) {
    ChaserSceneOptions options = ExactStepOptions();
    options.chaserStart = {0.0f, 0.0f, 0.0f};
    options.obstacles = {{{-3.0f, -5.0f, -3.0f}, {3.0f, 5.0f, -1.25f}}};  // just below the chaser
    ChaserTestGame game(options);
    const Vec3 start = game.Position();

    // Before the match starts, a click on a button, even a whole press and release, does nothing.
    game.Session().Click("SplitLeftButton");
    game.Chaser().OnRightButtonClick();
    EXPECT_EQ(game.Position(), start);

    game.Controller().StartGame();
    // One frame into the countdown the match is under way but paused, and a click must be ignored
    // there as well.
    game.RunFrames(1);
    game.Chaser().OnUpButtonClick();
    EXPECT_EQ(game.Position(), start);

    game.RunUntilStatus(GAME_IN_PLAY);
    const Vec3 camera = game.Object("FirstPersonCamera").Position();
    const Vec3 glow = game.Object("RedGlowDisc").Position();

    // No frame runs between the click and the check, so the click itself has to move the chaser,
    // by one frame's distance of 8 x 0.0625 = 0.5.
    game.Chaser().OnLeftButtonClick();
    EXPECT_EQ(game.Position(), (Vec3{-0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(game.Animation(), "run");
    EXPECT_TRUE(NearlyEqual(game.ModelForward(), {-1.0f, 0.0f, 0.0f}));
    // A click moves neither the camera nor the glow.
    EXPECT_EQ(game.Object("FirstPersonCamera").Position(), camera);
    EXPECT_EQ(game.Object("RedGlowDisc").Position(), glow);

    // The chaser's box begins at z -1, and a step down would put that side at -1.5, past the
    // obstacle's face at -1.25. The step left changed nothing here, as the obstacle spans x -3 to
    // 3.
    game.Chaser().OnDownButtonClick();  // into the obstacle
    EXPECT_EQ(game.Position(), (Vec3{-0.5f, 0.0f, 0.0f}));

    game.Controller().PauseGame();
    // There is free space to the right, so only the pause can be what refuses this click.
    game.Chaser().OnRightButtonClick();
    EXPECT_EQ(game.Position(), (Vec3{-0.5f, 0.0f, 0.0f}));
}

TEST(ChaserMovementTest, OutsideTheTutorialButtonsInteractableFlagsDoNotMatter) {
    ChaserTestGame game;
    game.StartAndPlay();
    for (const char* name : {"SplitLeftButton", "SplitRightButton", "SplitUpButton", "SplitDownButton"}) {
        // The buttons are switched off once play has begun; a movement step that looked at these
        // flags would leave the chaser standing.
        game.ButtonNamed(name).interactable = false;
    }
    const Vec3 before = game.Position();
    game.SetKey(Key::Down, true);
    game.RunFrames(1);
    EXPECT_NEAR(game.Position().z - before.z, -0.2f, 1e-5f);
    EXPECT_FALSE(game.Handler().IsDownButtonInteractable());  // never fetched outside the tutorial
}

}  // namespace
}  // namespace cornered::testing
