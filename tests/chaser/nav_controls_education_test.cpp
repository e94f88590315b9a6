// The controls tutorial of level 1: the label, the one interactable button, the highlight
// and its blinking, and the chaser's progress along the path the escaper handed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widgets.h"
#include "tests/chaser/chaser_test_game.h"

namespace cornered::testing {
namespace {

// The same height as the default chaser start, so positions can be compared exactly with path
// points.
constexpr float Y = -2.5f;

// Path points lie on a grid with a spacing of 5, and one tutorial step joins two neighbours.
Vec3 At(float x, float z) { return {x, Y, z}; }

// The split layout, a speed of 10 and frames of 0.02 s stay at their defaults, so a moving chaser
// covers 0.2 units in a frame.
ChaserSceneOptions TutorialOptions(const Vec3& start = At(0.0f, 0.0f)) {
    ChaserSceneOptions options;
    options.tutorial = true;
    options.chaserStart = start;
    return options;
}

// The tutorial game with the path handed over before the match starts, then in play.
void PlayTutorial(ChaserTestGame& game, const std::vector<Vec3>& path) {
    game.Chaser().SetPathForNavControlsEducation(path);
    game.StartAndPlay();
}

// Returns the text even while the label is hidden, so whether it is shown has to be checked
// separately.
std::string Label(ChaserTestGame& game) {
    return game.Object("NavControlsEducationText").GetComponent<TextLabel>()->text;
}

// The reference points into the game's scene and must not outlive the game.
const RectTransform& HighlightRect(ChaserTestGame& game) {
    return *game.Object("NavButtonHighlight").GetComponent<RectTransform>();
}

// Listed in move index order, left, right, down, up, so names[d] is the button for direction d.
// Both one-sided layouts use the same block and so the same names.
std::vector<std::string> ButtonNamesOf(int32_t layout) {
    if (layout == Constants::SPLIT) return {"SplitLeftButton", "SplitRightButton", "SplitDownButton", "SplitUpButton"};
    return {"LeftButton", "RightButton", "DownButton", "UpButton"};
}

TEST(NavControlsEducationTest, WalksThePathStepByStepWithTheLabelNamingTheButton) {
    ChaserTestGame game(TutorialOptions());
    PlayTutorial(game, {At(0.0f, 0.0f), At(5.0f, 0.0f), At(5.0f, 5.0f)});

    EXPECT_TRUE(game.Object("NavControlsEducationText").ActiveSelf());
    EXPECT_EQ(Label(game), "Press and hold right button");
    EXPECT_TRUE(game.ButtonNamed("SplitRightButton").interactable);
    for (const char* other : {"SplitLeftButton", "SplitDownButton", "SplitUpButton"}) {
        EXPECT_FALSE(game.ButtonNamed(other).interactable) << other;
    }

    // The player holds the highlighted button until the chaser is set onto the next position.
    game.Session().Press("SplitRightButton");
    // At 0.2 units a frame the 5 units take about 25 frames. The bound of 100 keeps a chaser that
    // is stuck from hanging the test, and the assertion after the loop reports it.
    for (int frame = 0; frame < 100 && game.Handler().CurrentPositionIndex() == 0; ++frame) game.RunFrames(1);
    ASSERT_EQ(game.Handler().CurrentPositionIndex(), 1);
    // Exact equality holds because the chaser is set onto the path position on arrival; its own
    // move would have left it a little short.
    EXPECT_EQ(game.Position(), At(5.0f, 0.0f));

    // Still holding right. The next step is shown in the frame after the arrival, after that
    // frame's move, so the chaser runs one more frame's step; then the right button is no
    // longer interactable and the chaser stops, and the arrow key does nothing either.
    game.SetKey(Key::Right, true);
    game.RunFrames(1);
    // One frame at speed 10 is 10 * 0.02 = 0.2 units past the position at 5.
    EXPECT_NEAR(game.Position().x, 5.2f, 1e-5f);
    const Vec3 stopped = game.Position();
    // Button and key are both still held during these frames, so standing still shows that the
    // lock covers both kinds of input.
    game.RunFrames(5);
    EXPECT_EQ(game.Position(), stopped);
    EXPECT_EQ(game.Animation(), "idle");
    // Steps after the first one put "Great!" before the instruction.
    EXPECT_EQ(Label(game), "Great! Press and hold up button");
    EXPECT_TRUE(game.ButtonNamed("SplitUpButton").interactable);
    EXPECT_FALSE(game.ButtonNamed("SplitRightButton").interactable);
    game.Session().Release("SplitRightButton");

    // Right and up together: right is passed over, up moves.
    game.SetKey(Key::Up, true);
    game.RunFrames(1);
    EXPECT_GT(game.Position().z, 0.0f);
    // Exact, because a right move would add 0.2 to x at once. The overshoot of 5.2 is still there
    // at this point.
    EXPECT_EQ(game.Position().x, stopped.x);
    for (int frame = 0; frame < 100 && game.Handler().CurrentPositionIndex() == 1; ++frame) game.RunFrames(1);
    ASSERT_EQ(game.Handler().CurrentPositionIndex(), 2);
    // Arrival corrects both axes: z is brought to 5 and x goes back from 5.2 to 5.
    EXPECT_EQ(game.Position(), At(5.0f, 5.0f));

    // On the last position no step is left: everything keeps its last state.
    game.ReleaseAllKeys();
    // Index 2 is the last of three positions, so there is no further pair to make a step from.
    game.RunFrames(3);
    EXPECT_EQ(game.Handler().CurrentPositionIndex(), 2);
    EXPECT_EQ(Label(game), "Great! Press and hold up button");
    EXPECT_TRUE(game.ButtonNamed("SplitUpButton").interactable);
    EXPECT_EQ(game.Position(), At(5.0f, 5.0f));
}

TEST(NavControlsEducationTest, HighlightSitsBesideTheButtonOfTheStepInEachLayout) {
    // Position and degrees are those expected of the highlight; direction is the move index of the
    // path's first step.
    struct Case {
        std::string name;
        int32_t layout;
        Vec3 next;  // the path runs from (0, 0) to here
        int direction;
        Vec2 position;
        float degrees;
    };
    // Measured from where BuildScene puts the split buttons, the up highlight is 200 to the right
    // of its button and turned by 180 degrees, the down highlight is 200 to the left and not
    // turned, and the right highlight is 200 below and turned by -90. For example the right button
    // is at 750 + 150 = 900, 150 and its highlight at 850, -50.
    const std::vector<Case> cases = {
        {"split, up", Constants::SPLIT, At(0.0f, 5.0f), 3, {-550.0f, 200.0f}, 180.0f},
        {"split, right", Constants::SPLIT, At(5.0f, 0.0f), 1, {850.0f, -50.0f}, -90.0f},
        {"split, down", Constants::SPLIT, At(0.0f, -5.0f), 2, {550.0f, -50.0f}, 0.0f},
        {"right-hand, left", Constants::RIGHT, At(-5.0f, 0.0f), 0, {625.0f, -50.0f}, -90.0f},
        {"right-hand, up", Constants::RIGHT, At(0.0f, 5.0f), 3, {575.0f, 200.0f}, 0.0f},
        {"left-hand, down", Constants::LEFT, At(0.0f, -5.0f), 2, {-575.0f, -50.0f}, 180.0f},
        {"left-hand, right", Constants::LEFT, At(5.0f, 0.0f), 1, {-625.0f, -50.0f}, -90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaserSceneOptions options = TutorialOptions();
        options.controlLayout = c.layout;
        // Each case gets a game of its own, since the layout is stored before the scene loads and
        // the progress along a path is kept.
        ChaserTestGame game(options);
        // The third position gives the path a second step; the checks below concern the first.
        PlayTutorial(game, {At(0.0f, 0.0f), c.next, c.next + Vec3{0.0f, 0.0f, 5.0f}});

        EXPECT_EQ(HighlightRect(game).anchoredPosition, c.position);
        EXPECT_EQ(HighlightRect(game).rotationDegrees, c.degrees);
        const std::vector<std::string> names = ButtonNamesOf(c.layout);
        for (int d = 0; d < 4; ++d) {
            EXPECT_EQ(game.ButtonNamed(names[static_cast<size_t>(d)]).interactable, d == c.direction) << names[d];
        }
        // The handler's answers are compared apart from the widgets' flags, and both must name the
        // same single direction. The order here has to follow the move indices.
        const bool handlerSays[4] = {
            game.Handler().IsLeftButtonInteractable(), game.Handler().IsRightButtonInteractable(),
            game.Handler().IsDownButtonInteractable(), game.Handler().IsUpButtonInteractable()};
        for (int d = 0; d < 4; ++d) EXPECT_EQ(handlerSays[d], d == c.direction) << d;
    }
}

TEST(NavControlsEducationTest, StoredLayoutThatIsNoLayoutPointsAtTheLeftHandBlock) {
    // The match controller shows the one-sided block on the left for such a value.
    ScopedLogCapture log;
    ChaserSceneOptions options = TutorialOptions();
    options.controlLayout = 7;
    // Built after the log capture has begun, so messages from the scene's set-up are caught too.
    ChaserTestGame game(options);
    PlayTutorial(game, {At(0.0f, 0.0f), At(-5.0f, 0.0f)});
    EXPECT_TRUE(log.Contains("navigationControls 7 is no control layout"));
    // The right-hand layout has its left highlight at x 625. Moving the block's centre from 750 to
    // -750 shifts that by 1500, to -875.
    EXPECT_EQ(HighlightRect(game).anchoredPosition, (Vec2{-875.0f, -50.0f}));
    EXPECT_EQ(HighlightRect(game).rotationDegrees, -90.0f);
    EXPECT_TRUE(game.ButtonNamed("LeftButton").interactable);
    EXPECT_TRUE(game.Object("Controls").ActiveSelf());
}

TEST(NavControlsEducationTest, StepIsReachedWithinHalfAUnitAlongItsAxisOrWhenPassed) {
    // The chaser field is where the test puts the chaser during play, while the expected position
    // is where it must be one frame later.
    struct Case {
        std::string name;
        std::vector<Vec3> path;
        Vec3 chaser;
        int32_t expectedIndex;
        Vec3 expectedPosition;
    };
    // Each path starts at (5, 0) and turns after its first step, so each case is about reaching
    // the second position in one direction.
    const std::vector<Vec3> right = {At(5.0f, 0.0f), At(10.0f, 0.0f), At(10.0f, 5.0f)};
    const std::vector<Vec3> left = {At(5.0f, 0.0f), At(0.0f, 0.0f), At(0.0f, 5.0f)};
    const std::vector<Vec3> up = {At(5.0f, 0.0f), At(5.0f, 5.0f), At(0.0f, 5.0f)};
    const std::vector<Vec3> down = {At(5.0f, 0.0f), At(5.0f, -5.0f), At(0.0f, -5.0f)};
    // The limit is strict: 9.6 is 0.4 short of 10 and counts, 9.5 is exactly 0.5 short and does
    // not. The distance is taken along the step's axis alone, so (8, 4.9) reaches (5, 5) on an up
    // step although x is 3 off. Arrival then sets all the coordinates, which also brings the
    // height of -2.4 back to -2.5.
    const std::vector<Case> cases = {
        {"right, 0.4 short", right, At(9.6f, 0.0f), 1, At(10.0f, 0.0f)},
        {"right, 0.5 short", right, At(9.5f, 0.0f), 0, At(9.5f, 0.0f)},
        {"right, passed", right, At(10.3f, 0.0f), 1, At(10.0f, 0.0f)},
        {"right, off the line", right, {9.6f, -2.4f, 0.3f}, 1, At(10.0f, 0.0f)},
        {"left, 0.4 short", left, At(0.4f, 0.0f), 1, At(0.0f, 0.0f)},
        {"left, 0.5 short", left, At(0.5f, 0.0f), 0, At(0.5f, 0.0f)},
        {"left, passed", left, At(-0.3f, 0.0f), 1, At(0.0f, 0.0f)},
        {"up, 0.4 short", up, At(5.0f, 4.6f), 1, At(5.0f, 5.0f)},
        {"up, passed", up, At(5.0f, 5.2f), 1, At(5.0f, 5.0f)},
        {"up, far off on the other axis", up, At(8.0f, 4.9f), 1, At(5.0f, 5.0f)},
        {"down, 0.5 short", down, At(5.0f, -4.5f), 0, At(5.0f, -4.5f)},
        {"down, passed", down, At(5.0f, -6.0f), 1, At(5.0f, -5.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting on the path's first position leaves the chaser 5 units from the next one, so
        // play begins with no step reached.
        ChaserTestGame game(TutorialOptions(c.path[0]));
        PlayTutorial(game, c.path);
        ASSERT_EQ(game.Handler().CurrentPositionIndex(), 0);
        // No key is held, so the frame that follows tests the arrival alone, without a move of the
        // chaser mixed in.
        game.ChaserObject().SetPosition(c.chaser);
        game.RunFrames(1);
        EXPECT_EQ(game.Handler().CurrentPositionIndex(), c.expectedIndex);
        EXPECT_EQ(game.Position(), c.expectedPosition) << ToText(game.Position());
    }
}

TEST(NavControlsEducationTest, NewPathReplacesTheOldOneButKeepsTheProgress) {
    ChaserTestGame game(TutorialOptions());
    game.Chaser().SetPathForNavControlsEducation({At(0.0f, 0.0f), At(5.0f, 0.0f), At(10.0f, 0.0f)});
    game.RunFrames(1);
    const std::vector<Vec3> second = {At(0.0f, 0.0f), At(0.0f, 5.0f), At(-5.0f, 5.0f)};
    game.Chaser().SetPathForNavControlsEducation(second);
    EXPECT_EQ(game.Handler().Path(), second);
    // From (0, 0) to (0, 5) is up, 3, and from there to (-5, 5) is left, 0. Nothing of the first
    // path's two right moves is left.
    EXPECT_EQ(game.Handler().MovesForThePath(), (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(game.Handler().CurrentPositionIndex(), 0);

    game.StartAndPlay();
    EXPECT_EQ(Label(game), "Press and hold up button");
    // 0.2 short of z 5, which is close enough to finish the up step.
    game.ChaserObject().SetPosition(At(0.0f, 4.8f));
    game.RunFrames(1);
    ASSERT_EQ(game.Handler().CurrentPositionIndex(), 1);

    // A path handed over now is taken as it is; the index is not reset.
    game.Chaser().SetPathForNavControlsEducation({At(0.0f, 0.0f), At(5.0f, 0.0f), At(10.0f, 0.0f), At(15.0f, 0.0f)});
    EXPECT_EQ(game.Handler().CurrentPositionIndex(), 1);
    // With the index still 1, the step shown is the one from position 1 to position 2 of the new
    // path, (5, 0) to (10, 0). The chaser's own place, (0, 5), does not choose it.
    game.RunFrames(1);
    EXPECT_EQ(Label(game), "Great! Press and hold right button");
}

TEST(NavControlsEducationTest, StepMovesAreTheMoveIndicesOfNeighbouringPositions) {
    struct Case {
        std::string name;
        std::vector<Vec3> path;
        std::vector<int32_t> moves;
    };
    // A path has one move fewer than positions, and none when it has fewer than two. An offset
    // that fits no grid step gives 0, the same number as left, and affects just that step: the
    // diagonal path gives 0 and then a proper 1. The tolerance lies between the two near misses,
    // as 5.05 still counts as right and 5.2 does not.
    const std::vector<Case> cases = {
        {"no positions", {}, {}},
        {"one position", {At(0.0f, 0.0f)}, {}},
        {"one step up", {At(0.0f, 0.0f), At(0.0f, 5.0f)}, {3}},
        {"left, down, right, up",
         {At(0.0f, 0.0f), At(-5.0f, 0.0f), At(-5.0f, -5.0f), At(0.0f, -5.0f), At(0.0f, 0.0f)},
         {0, 2, 1, 3}},
        {"a diagonal step is shown as left", {At(0.0f, 0.0f), At(5.0f, 5.0f), At(10.0f, 5.0f)}, {0, 1}},
        {"a double step is shown as left", {At(0.0f, 0.0f), At(0.0f, 10.0f)}, {0}},
        {"a step off by a little", {At(0.0f, 0.0f), {5.05f, -2.5f, 0.0f}}, {1}},
        {"a step off by a fifth", {At(0.0f, 0.0f), {5.2f, -2.5f, 0.0f}}, {0}},
        {"standing still is shown as left", {At(0.0f, 0.0f), At(0.0f, 0.0f)}, {0}},
    };
    // One game serves all the cases, so a shorter path after a longer one also shows that the old
    // moves are gone.
    ChaserTestGame game(TutorialOptions());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.Chaser().SetPathForNavControlsEducation(c.path);
        EXPECT_EQ(game.Handler().Path(), c.path);
        EXPECT_EQ(game.Handler().MovesForThePath(), c.moves);
    }
}

TEST(NavControlsEducationTest, NonGridStepIsShownAsALeftStep) {
    ChaserTestGame game(TutorialOptions());
    PlayTutorial(game, {At(0.0f, 0.0f), At(5.0f, 5.0f)});
    EXPECT_EQ(Label(game), "Press and hold left button");
    EXPECT_TRUE(game.ButtonNamed("SplitLeftButton").interactable);
    EXPECT_FALSE(game.ButtonNamed("SplitRightButton").interactable);
    // The mirror image of the split right highlight, which is at 850, -50.
    EXPECT_EQ(HighlightRect(game).anchoredPosition, (Vec2{-850.0f, -50.0f}));
}

TEST(NavControlsEducationTest, PathWithoutStepsShowsNothingAndMovesNothing) {
    // With no position or a single one there is no neighbouring pair, hence no step to show.
    for (const std::vector<Vec3>& path : {std::vector<Vec3>{}, std::vector<Vec3>{At(0.0f, 0.0f)}}) {
        SCOPED_TRACE(path.size());
        ChaserTestGame game(TutorialOptions());
        PlayTutorial(game, path);
        // 60 frames of 0.02 s are 1.2 s, longer than two blink intervals, so there is time for a
        // wrongly started highlight to appear.
        game.RunFrames(60);
        EXPECT_FALSE(game.Object("NavControlsEducationText").ActiveSelf());
        EXPECT_FALSE(game.Object("NavButtonHighlight").ActiveSelf());
        // The chaser stands on the path's single position, and even so the index must not advance.
        EXPECT_EQ(game.Position(), At(0.0f, 0.0f));
        EXPECT_EQ(game.Handler().CurrentPositionIndex(), 0);
    }
}

TEST(NavControlsEducationTest, HighlightBlinksAfterMoreThanHalfASecondStartingInTheFirstPlayFrame) {
    ChaserSceneOptions options = TutorialOptions();
    options.frameTime = 0.125;  // exact in binary
    ChaserTestGame game(options);
    game.Chaser().SetPathForNavControlsEducation({At(0.0f, 0.0f), At(5.0f, 0.0f), At(10.0f, 0.0f)});
    game.Controller().StartGame();
    // 20 frames of 0.125 s are 2.5 s, which must lie within the countdown for the paused status to
    // hold throughout.
    for (int frame = 0; frame < 20; ++frame) {  // the countdown changes nothing
        game.RunFrames(1);
        ASSERT_EQ(game.Controller().GameStatus(), GAME_PAUSED);
        ASSERT_FALSE(game.Object("NavButtonHighlight").ActiveSelf());
    }
    game.RunUntilStatus(GAME_IN_PLAY);
    // The first play frame already shows the highlight and starts the timing for the blinks that
    // follow.
    EXPECT_TRUE(game.Object("NavButtonHighlight").ActiveSelf());

    // Frames 0.125 s apart: 0.5 s after a toggle is not yet more than half a second.
    std::string shown;
    for (int frame = 0; frame < 14; ++frame) {
        game.RunFrames(1);
        shown += game.Object("NavButtonHighlight").ActiveSelf() ? '+' : '-';
    }
    // The fourth frame is exactly 0.5 s after the highlight came on, so it stays; the fifth, at
    // 0.625 s, hides it. From then on it changes each fifth frame: hidden in frames 5 to 9, shown
    // in 10 to 14. The first run has four signs because its first frame came before the loop.
    EXPECT_EQ(shown, "++++-----+++++");
}

TEST(NavControlsEducationTest, MissingButtonsAreSkippedAndTheirDirectionCannotBeUsed) {
    ChaserSceneOptions options = TutorialOptions();
    options.missingButtons = {"SplitUpButton"};
    ChaserTestGame game(options);
    // The first step goes up, the very direction that has no button in this scene.
    PlayTutorial(game, {At(0.0f, 0.0f), At(0.0f, 5.0f), At(5.0f, 5.0f)});

    EXPECT_FALSE(game.Handler().IsUpButtonInteractable());
    // The other three stay locked, so the lack of the wanted button does not open another way.
    for (const char* other : {"SplitLeftButton", "SplitRightButton", "SplitDownButton"}) {
        EXPECT_FALSE(game.ButtonNamed(other).interactable) << other;
    }
    // The instruction and the highlight's place follow from the move and the layout, so they
    // appear without the button object.
    EXPECT_EQ(Label(game), "Press and hold up button");
    EXPECT_EQ(HighlightRect(game).anchoredPosition, (Vec2{-550.0f, 200.0f}));

    // Up is the direction asked for and is refused like the rest. Three frames at 0.2 units each
    // would show clearly if a key got through.
    for (Key key : {Key::Up, Key::Right, Key::Left, Key::Down}) {
        game.SetKey(key, true);
        game.RunFrames(3);
        game.SetKey(key, false);
        EXPECT_EQ(game.Position(), At(0.0f, 0.0f));
    }
}

TEST(NavControlsEducationTest, LabelAndHighlightAreHiddenOnlyWhenTheTutorialIsWon) {
    ChaserTestGame game(TutorialOptions());
    PlayTutorial(game, {At(0.0f, 0.0f), At(5.0f, 0.0f), At(10.0f, 0.0f)});
    ASSERT_TRUE(game.Object("NavControlsEducationText").ActiveSelf());
    // The highlight blinks, so its state now is noted and compared after the pause, not assumed to
    // be shown.
    const bool highlightShown = game.Object("NavButtonHighlight").ActiveSelf();

    game.Controller().PauseGame();
    game.RunFrames(3);
    EXPECT_TRUE(game.Object("NavControlsEducationText").ActiveSelf());
    EXPECT_EQ(game.Object("NavButtonHighlight").ActiveSelf(), highlightShown);

    game.Controller().UnpauseGame();
    game.RunFrames(1);
    // Switched on by hand because a blink might have hidden it just now, and the check after the
    // win would then prove nothing.
    game.Object("NavButtonHighlight").SetActive(true);
    game.Controller().OnGameOver(GAME_WON);
    // The frame after the win gives the scripts their turn to hide both objects.
    game.RunFrames(1);
    EXPECT_FALSE(game.Object("NavControlsEducationText").ActiveSelf());
    EXPECT_FALSE(game.Object("NavButtonHighlight").ActiveSelf());
}

TEST(NavControlsEducationTest, OutsideTheTutorialTheHandlerLeavesEverythingAlone) {
    // The default options select the plain level and store the education flag as 1.
    ChaserTestGame game;
    game.Chaser().SetPathForNavControlsEducation({At(0.0f, 0.0f), At(5.0f, 0.0f)});
    game.StartAndPlay();
    // 0.1 short of the next position. In the tutorial this would move the index on and set the
    // chaser to 5; here both must stay as they are.
    game.ChaserObject().SetPosition(At(4.9f, 0.0f));
    // 30 frames are 0.6 s, longer than one blink interval.
    game.RunFrames(30);
    EXPECT_FALSE(game.Object("NavControlsEducationText").ActiveSelf());
    EXPECT_FALSE(game.Object("NavButtonHighlight").ActiveSelf());
    EXPECT_EQ(game.Handler().CurrentPositionIndex(), 0);
    EXPECT_EQ(game.Position(), At(4.9f, 0.0f));
    for (const char* name : {"SplitLeftButton", "SplitRightButton", "SplitDownButton", "SplitUpButton"}) {
        EXPECT_TRUE(game.ButtonNamed(name).interactable) << name;
    }

    // Shown by hand, so that a handler which hides the label on a win outside the tutorial would
    // be noticed.
    game.Object("NavControlsEducationText").SetActive(true);
    game.Controller().OnGameOver(GAME_WON);
    game.RunFrames(1);
    EXPECT_TRUE(game.Object("NavControlsEducationText").ActiveSelf());
}

}  // namespace
}  // namespace cornered::testing
