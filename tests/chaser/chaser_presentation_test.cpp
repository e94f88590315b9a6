// How the chaser looks: its model, its animation in every match status, the first-person
// camera it carries and the glow disc under it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "tests/chaser/chaser_test_game.h"

namespace cornered::testing {
namespace {

// Returns the names in the order of the chaser's list, going by each model's own active flag. An
// entry must not be null, as it is read without a check.
std::vector<std::string> ActiveModels(ChaserTestGame& game) {
    std::vector<std::string> active;
    for (const SceneObject* model : game.Chaser().characters) {
        if (model->ActiveSelf()) active.push_back(model->Name());
    }
    return active;
}

TEST(ChaserPresentationTest, ShowsTheStoredModelAndReadsAnIndexThatIsNoCharacterAsRandom) {
    struct Case {
        std::string name;
        std::optional<int32_t> stored;
        int characterCount;
        std::string expectedModel;  // empty: any one of them
        std::string expectedLog;    // empty: nothing logged
    };
    // Unset and 4 both ask for a random model and log nothing. 9 and -1 also give a random one but
    // log a line. Index 3 is a proper character, so in a scene with just two models it is not
    // drawn at random: the first model stands in, with a different message.
    const std::vector<Case> cases = {
        {"model 2", 2, 4, "Character2", ""},
        {"model 0", 0, 4, "Character0", ""},
        {"model 3", 3, 4, "Character3", ""},
        {"unset: random", std::nullopt, 4, "", ""},
        {"4: random", 4, 4, "", ""},
        {"edited by hand to 9", 9, 4, "", "chaserCharacterIndex 9 is no character"},
        {"edited by hand to -1", -1, 4, "", "chaserCharacterIndex -1 is no character"},
        {"a model the scene lacks", 3, 2, "Character0", "no character model 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture must exist before the game does, because the model is chosen, and any
        // message logged, while the game is being set up.
        ScopedLogCapture log;
        ChaserSceneOptions options;
        options.storedCharacterIndex = c.stored;
        options.characterCount = c.characterCount;
        ChaserTestGame game(options);

        const std::vector<std::string> active = ActiveModels(game);
        // Stops the test on failure, since active[0] is read below. Exactly one model may be
        // showing, or figures would overlap.
        ASSERT_EQ(active.size(), 1u);
        ASSERT_NE(game.Chaser().character, nullptr);
        EXPECT_EQ(game.Chaser().character->Name(), active[0]);
        if (!c.expectedModel.empty()) {
            EXPECT_EQ(active[0], c.expectedModel);
        }
        EXPECT_EQ(game.Animation(), "idle");
        if (c.expectedLog.empty()) {
            // The streamed text is evaluated only when the check fails, and then there is a first
            // line to read.
            EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
        } else {
            EXPECT_TRUE(log.Contains(c.expectedLog));
            EXPECT_EQ(log.Lines().size(), 1u);
        }
    }
}

TEST(ChaserPresentationTest, RandomModelIsDrawnFromAllFour) {
    std::set<std::string> seen;
    // Fixed seeds give the same draws on each run. With four equally likely models, a given one
    // would be missing from 24 draws about once in a thousand, as 0.75 to the 24th power is
    // roughly 0.001.
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        ChaserSceneOptions options;
        options.seed = seed;
        ChaserTestGame game(options);
        const std::vector<std::string> active = ActiveModels(game);
        ASSERT_EQ(active.size(), 1u);
        seen.insert(active[0]);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Character0", "Character1", "Character2", "Character3"}));
}

TEST(ChaserPresentationTest, SceneWithoutModelsIsLoggedOnceAndStillPlays) {
    ScopedLogCapture log;
    ChaserSceneOptions options;
    options.characterCount = 0;
    ChaserTestGame game(options);
    // From here on the chaser has no model, so running, clicking and winning must all cope with a
    // null character.
    EXPECT_EQ(game.Chaser().character, nullptr);
    EXPECT_TRUE(log.Contains("no character models"));
    game.StartAndPlay();
    const Vec3 before = game.Position();
    game.SetKey(Key::Left, true);
    game.RunFrames(3);
    game.Chaser().OnLeftButtonClick();
    EXPECT_LT(game.Position().x, before.x);
    game.Controller().OnGameOver(GAME_WON);
    game.RunFrames(2);
    // The single line is the one from setup. Frames, clicks and the end of the match must add
    // none, or a scene without models would fill the log.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(ChaserPresentationTest, AnimationFollowsTheMatchStatus) {
    ChaserTestGame game;
    EXPECT_EQ(game.Animation(), "idle");  // GAME_NOT_STARTED

    game.Controller().StartGame();
    game.RunFrames(1);
    EXPECT_EQ(game.Animation(), "idle");  // countdown

    game.RunUntilStatus(GAME_IN_PLAY);
    game.SetKey(Key::Up, true);
    game.RunFrames(1);
    EXPECT_EQ(game.Animation(), "run");

    // An escaper's caught message: the match pauses and the chaser celebrates.
    game.Controller().PauseGame();
    // The pause alone would show idle; it is this flag that turns the paused animation into win.
    game.Chaser().SetAnyEscaperCaught(true);
    game.RunFrames(1);
    EXPECT_EQ(game.Animation(), "win");
    const Vec3 paused = game.Position();
    game.RunFrames(5);
    EXPECT_EQ(game.Position(), paused);  // still holding up, but paused

    game.Chaser().SetAnyEscaperCaught(false);
    game.Controller().UnpauseGame();
    // Up has been held since before the pause, so running resumes without a new press.
    game.RunFrames(1);
    EXPECT_EQ(game.Animation(), "run");
    game.SetKey(Key::Up, false);
    game.RunFrames(1);
    EXPECT_EQ(game.Animation(), "idle");

    // A pause with no catch (the back dialog).
    game.Controller().PauseGame();
    game.RunFrames(1);
    EXPECT_EQ(game.Animation(), "idle");
}

TEST(ChaserPresentationTest, EndOfMatchAnimations) {
    struct Case {
        std::string name;
        int32_t status;
        bool catchAnnounced;
        std::string expected;
    };
    // Both ends of a match have their own animation, but an announced catch overrides the loss, so
    // the third row differs from the second only in the flag.
    const std::vector<Case> cases = {
        {"won", GAME_WON, false, "win"},
        {"lost", GAME_LOST, false, "lose"},
        // The catch flag is tested before the loss.
        {"lost while a catch is announced", GAME_LOST, true, "win"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaserTestGame game;
        game.StartAndPlay();
        game.Chaser().SetAnyEscaperCaught(c.catchAnnounced);
        game.Controller().OnGameOver(c.status);
        game.RunFrames(1);
        EXPECT_EQ(game.Animation(), c.expected);
    }
}

TEST(ChaserPresentationTest, FirstPersonCameraStartsBehindAChaserRunningDownTurnedOnItsOwnAxis) {
    struct Case {
        std::string name;
        Rotation sceneRotation;
        Vec3 expectedForward;
        Vec3 expectedUp;
    };
    // Sine and cosine of the 20 degree tilt, used for the expected axes of the tilted row.
    const float s = std::sin(20.0f * 3.14159265f / 180.0f);
    const float c20 = std::cos(20.0f * 3.14159265f / 180.0f);
    // The camera is turned by half a turn about its own up axis. Tilted, it looks along (0, -s,
    // c20), which becomes (0, s, -c20) while up stays (0, c20, s). A half turn about the world's
    // vertical would give (0, -s, -c20) instead.
    const std::vector<Case> cases = {
        {"unturned", Rotation{}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}},
        {"turned 90 degrees", Rotation::AboutY(90.0f), {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        // Tilted 20 degrees down: the turn is about the tilted axis, so the camera's up stays.
        {"tilted", Rotation::FromEulerDegrees({20.0f, 0.0f, 0.0f}), {0.0f, s, -c20}, {0.0f, c20, s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaserSceneOptions options;
        options.chaserStart = {10.0f, -2.5f, 20.0f};
        options.fpsCameraRotation = c.sceneRotation;
        ChaserTestGame game(options);
        const SceneObject& camera = game.Object("FirstPersonCamera");
        // The offset is 5 up and 5 towards positive z, which is behind a chaser facing down the
        // board: -2.5 + 5 = 2.5 and 20 + 5 = 25. No frame has run yet, so setup alone places the
        // camera.
        EXPECT_TRUE(NearlyEqual(camera.Position(), {10.0f, 2.5f, 25.0f}));
        const Vec3 forward = camera.WorldRotation().Rotate({0.0f, 0.0f, 1.0f});
        const Vec3 up = camera.WorldRotation().Rotate({0.0f, 1.0f, 0.0f});
        EXPECT_TRUE(NearlyEqual(forward, c.expectedForward)) << ToText(forward);
        EXPECT_TRUE(NearlyEqual(up, c.expectedUp)) << ToText(up);
    }
}

TEST(ChaserPresentationTest, FirstPersonCameraFollowsBehindAndAboveFacingTheMove) {
    struct Case {
        std::string name;
        Key key;
        Vec3 step;
        Vec3 offset;
        Vec3 forward;
    };
    // The offset is 5 units against the direction of the step and 5 up. A step left goes to
    // negative x, so the camera sits at x +5.
    const std::vector<Case> cases = {
        {"left", Key::Left, {-0.5f, 0.0f, 0.0f}, {5.0f, 5.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
        {"right", Key::Right, {0.5f, 0.0f, 0.0f}, {-5.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"down", Key::Down, {0.0f, 0.0f, -0.5f}, {0.0f, 5.0f, 5.0f}, {0.0f, 0.0f, -1.0f}},
        {"up", Key::Up, {0.0f, 0.0f, 0.5f}, {0.0f, 5.0f, -5.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaserSceneOptions options;
        options.speed = 8.0f;
        options.frameTime = 0.0625;
        options.chaserStart = {10.0f, -2.5f, 20.0f};
        // The scene starts with a tilt so that the checks below can tell whether the first move
        // really replaces it.
        options.fpsCameraRotation = Rotation::FromEulerDegrees({20.0f, 0.0f, 0.0f});
        ChaserTestGame game(options);
        game.StartAndPlay();
        game.SetKey(c.key, true);
        game.RunFrames(1);
        const Vec3 expectedChaser = Vec3{10.0f, -2.5f, 20.0f} + c.step;
        // The camera is measured from this position, so a wrong step ends the test here instead of
        // showing up as a camera error.
        ASSERT_EQ(game.Position(), expectedChaser);
        // The reference stays bound to the live object, so the checks after the later frames read
        // its current pose.
        const SceneObject& camera = game.Object("FirstPersonCamera");
        EXPECT_EQ(camera.Position(), expectedChaser + c.offset);
        // Level with the ground: the scene's tilt is replaced by a plain turn.
        EXPECT_TRUE(NearlyEqual(camera.WorldRotation().Rotate({0.0f, 0.0f, 1.0f}), c.forward));
        EXPECT_TRUE(NearlyEqual(camera.WorldRotation().Rotate({0.0f, 1.0f, 0.0f}), {0.0f, 1.0f, 0.0f}));
        EXPECT_TRUE(NearlyEqual(game.ModelForward(), c.forward));

        // Standing still keeps the last pose.
        game.SetKey(c.key, false);
        game.RunFrames(2);
        EXPECT_EQ(camera.Position(), expectedChaser + c.offset);
        EXPECT_TRUE(NearlyEqual(camera.WorldRotation().Rotate({0.0f, 0.0f, 1.0f}), c.forward));
        EXPECT_TRUE(NearlyEqual(game.ModelForward(), c.forward));
    }
}

TEST(ChaserPresentationTest, GlowDiscStaysWhereTheScenePutItUntilTheFirstMoveThenLiesUnderTheChaser) {
    ChaserSceneOptions options;
    options.speed = 8.0f;
    options.frameTime = 0.0625;
    options.chaserStart = {10.0f, -2.5f, 20.0f};
    ChaserTestGame game(options);
    game.StartAndPlay();
    // Play has begun but nothing has moved, so the disc keeps the scene's own position, well away
    // from the chaser.
    EXPECT_EQ(game.Object("RedGlowDisc").Position(), (Vec3{1.0f, -3.0f, 2.0f}));

    game.SetKey(Key::Right, true);
    game.RunFrames(2);
    // Two steps of 0.5 take the chaser from x 10 to 11. The disc takes its x and z and lies at
    // height -4.98, not at the -3 it had in the scene.
    EXPECT_EQ(game.Object("RedGlowDisc").Position(), (Vec3{11.0f, -4.98f, 20.0f}));

    // Calling the update again without a move must change nothing: the disc is placed from the
    // chaser's position, not shifted from its own.
    game.Chaser().UpdateRedGlow();
    EXPECT_EQ(game.Object("RedGlowDisc").Position(), (Vec3{11.0f, -4.98f, 20.0f}));
}

}  // namespace
}  // namespace cornered::testing
