/*
 * Checks the helpers that carry a character along a grid move: stopping it on its target, turning
 * it to face the way it goes and setting its animation flags. Stopping and turning both look the
 * move up in the character's own array of four, so a move of another length has no effect. The
 * stopping test needs only vectors, while the others put a bare object into an empty scene that
 * the fixture loads.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/utils.h"
#include "platform/animator.h"
#include "platform/headless/headless_session.h"
#include "platform/scene.h"

namespace cornered {
namespace {

// The order is left, right, down, up, and the tests pick moves by that index; the chaser's array
// keeps the same order with steps of 20 instead of 5.
constexpr MoveArray ESCAPER_MOVES = {
    {{-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}}};
constexpr MoveArray CHASER_MOVES = {
    {{-20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -20.0f}, {0.0f, 0.0f, 20.0f}}};

class CharacterFixture : public ::testing::Test {
protected:
    // The scene has to be registered before it can be loaded by name, and loaded before
    // NewCharacter asks for the current one. The test framework makes a new fixture for each test,
    // so characters do not carry over between tests.
    CharacterFixture() : session({}) {
        session.GetEngine().RegisterScene("T", [](Scene&) { return std::string(); });
        session.LoadScene("T");
    }

    SceneObject& NewCharacter() { return session.CurrentScene().CreateObject("Character"); }

    HeadlessSession session;
};

// The answer is either the new position untouched or the whole target, never a mix. Moving right
// to 15.2 with the target at 15 returns the target's y and z as well, which removes any sideways
// drift; at 14.9 nothing is corrected, and landing exactly on 15 counts as arrival.
TEST(TruncatePosition, StopsOnTheTargetOnceReachedOrPassed) {
    struct Case {
        const char* name;
        MoveArray moves;
        Vec3 bestMove;
        Vec3 newPosition;
        Vec3 target;
        Vec3 expected;
    };
    // The four targets lie one escaper step to each side of (10, -2.5, 20).
    const Vec3 rightTarget(15.0f, -2.5f, 20.0f);
    const Vec3 leftTarget(5.0f, -2.5f, 20.0f);
    const Vec3 downTarget(10.0f, -2.5f, 15.0f);
    const Vec3 upTarget(10.0f, -2.5f, 25.0f);
    // In the row matched by text, (4.6, 0.04, 0.3) encodes as "50,0,0", the same as the right
    // move. A chaser move encodes as "200,0,0", which matches nothing in the escaper's array, so
    // the position stays past the target.
    const std::vector<Case> cases = {
        {"right short", ESCAPER_MOVES, ESCAPER_MOVES[1], {14.9f, -2.5f, 20.0f}, rightTarget, {14.9f, -2.5f, 20.0f}},
        {"right passed", ESCAPER_MOVES, ESCAPER_MOVES[1], {15.2f, -2.4f, 20.1f}, rightTarget, rightTarget},
        {"right exact", ESCAPER_MOVES, ESCAPER_MOVES[1], {15.0f, -2.4f, 20.1f}, rightTarget, rightTarget},
        {"left short", ESCAPER_MOVES, ESCAPER_MOVES[0], {5.1f, -2.5f, 20.0f}, leftTarget, {5.1f, -2.5f, 20.0f}},
        {"left passed", ESCAPER_MOVES, ESCAPER_MOVES[0], {4.7f, -2.5f, 20.3f}, leftTarget, leftTarget},
        {"down short", ESCAPER_MOVES, ESCAPER_MOVES[2], {10.0f, -2.5f, 15.1f}, downTarget, {10.0f, -2.5f, 15.1f}},
        {"down exact", ESCAPER_MOVES, ESCAPER_MOVES[2], {10.2f, -2.5f, 15.0f}, downTarget, downTarget},
        {"up short", ESCAPER_MOVES, ESCAPER_MOVES[3], {10.0f, -2.5f, 24.9f}, upTarget, {10.0f, -2.5f, 24.9f}},
        {"up passed far", ESCAPER_MOVES, ESCAPER_MOVES[3], {10.0f, -2.5f, 90.0f}, upTarget, upTarget},
        // Only the coordinate along the move counts: a sideways overshoot is not arrival.
        {"up sideways", ESCAPER_MOVES, ESCAPER_MOVES[3], {30.0f, -2.5f, 24.0f}, upTarget, {30.0f, -2.5f, 24.0f}},
        // Moves are told apart by their text, so a slightly different vector is the same move.
        {"right by text", ESCAPER_MOVES, {4.6f, 0.04f, 0.3f}, {15.2f, -2.5f, 20.0f}, rightTarget, rightTarget},
        {"zero move beyond target", ESCAPER_MOVES, {}, {15.2f, -2.5f, 20.0f}, rightTarget, {15.2f, -2.5f, 20.0f}},
        {"chaser move on escaper array",
         ESCAPER_MOVES,
         CHASER_MOVES[1],
         {15.2f, -2.5f, 20.0f},
         rightTarget,
         {15.2f, -2.5f, 20.0f}},
        {"escaper move on chaser array",
         CHASER_MOVES,
         ESCAPER_MOVES[1],
         {15.2f, -2.5f, 20.0f},
         rightTarget,
         {15.2f, -2.5f, 20.0f}},
        {"chaser move on chaser array", CHASER_MOVES, CHASER_MOVES[1], {15.2f, -2.5f, 20.0f}, rightTarget, rightTarget},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::TruncatePositionIfNeeded(c.moves, c.bestMove, c.newPosition, c.target), c.expected) << c.name;
    }
}

// The direction a model whose front is +z faces after the turn.
Vec3 Facing(const SceneObject& character) { return character.WorldRotation().Rotate({0.0f, 0.0f, 1.0f}); }

// The direction comes out of float rotation arithmetic, so components that should be 0 or 1 are
// compared with a small tolerance.
void ExpectFacing(const SceneObject& character, const Vec3& direction, const std::string& context) {
    const Vec3 facing = Facing(character);
    EXPECT_NEAR(facing.x, direction.x, 1e-5f) << context;
    EXPECT_NEAR(facing.y, direction.y, 1e-5f) << context;
    EXPECT_NEAR(facing.z, direction.z, 1e-5f) << context;
}

// Degrees turn about the vertical axis from +z, so 90 faces +x and 270 faces -x.
TEST_F(CharacterFixture, CharacterTurnsToFaceItsMove) {
    struct Case {
        Vec3 move;
        float degrees;
        Vec3 facing;
    };
    const std::vector<Case> cases = {
        {ESCAPER_MOVES[0], 270.0f, {-1.0f, 0.0f, 0.0f}},
        {ESCAPER_MOVES[1], 90.0f, {1.0f, 0.0f, 0.0f}},
        {ESCAPER_MOVES[2], 180.0f, {0.0f, 0.0f, -1.0f}},
        {ESCAPER_MOVES[3], 0.0f, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SceneObject& character = NewCharacter();
        // Any earlier turn, tilt included, is replaced.
        character.SetWorldRotation(Rotation::FromEulerDegrees({10.0f, 33.0f, 5.0f}));
        Utils::UpdateCharacterOrientation(character, c.move, ESCAPER_MOVES);
        const Rotation expected = Rotation::AboutY(c.degrees);
        const Rotation actual = character.WorldRotation();
        const std::string context = Utils::GetString(c.move);
        // A rotation and its negation turn a model the same way, so comparing the four components
        // also fixes the sign; the facing check after them does not depend on it.
        EXPECT_NEAR(actual.w, expected.w, 1e-6f) << context;
        EXPECT_NEAR(actual.x, expected.x, 1e-6f) << context;
        EXPECT_NEAR(actual.y, expected.y, 1e-6f) << context;
        EXPECT_NEAR(actual.z, expected.z, 1e-6f) << context;
        ExpectFacing(character, c.facing, context);
    }
}

TEST_F(CharacterFixture, NoTurnForTheZeroMoveOrAMoveOfAnotherLength) {
    for (const Vec3& move : {Vec3(), CHASER_MOVES[2], Vec3(0.0f, 0.0f, -7.5f)}) {
        SceneObject& character = NewCharacter();
        // This first turn gives the character a heading to keep. If the zero move reset the
        // rotation, the character would face +z and the check would fail. The last move, -7.5 in
        // z, rounds to -8 and encodes as "0,0,-80", which is no escaper move.
        Utils::UpdateCharacterOrientation(character, ESCAPER_MOVES[2], ESCAPER_MOVES);
        Utils::UpdateCharacterOrientation(character, move, ESCAPER_MOVES);
        ExpectFacing(character, {0.0f, 0.0f, -1.0f}, Utils::GetString(move));
    }
}

// The step of -20 is found because the chaser's own array is passed; the turn depends on which
// entry matches, not on the length.
TEST_F(CharacterFixture, ChaserTurnsWithItsOwnMoves) {
    SceneObject& character = NewCharacter();
    Utils::UpdateCharacterOrientation(character, CHASER_MOVES[0], CHASER_MOVES);
    ExpectFacing(character, {-1.0f, 0.0f, 0.0f}, "chaser left");
}

TEST_F(CharacterFixture, AnimatorFlagsFollowTheArguments) {
    struct Case {
        bool idle;
        bool run;
        bool win;
        bool lose;
    };
    const std::vector<Case> cases = {
        {true, false, false, false}, {false, true, false, false}, {false, false, true, false},
        {false, false, false, true}, {true, true, true, true},    {false, false, false, false},
    };
    SceneObject& character = NewCharacter();
    Animator& animator = character.AddComponent<Animator>();
    // One animator serves all rows, so each call must also clear what an earlier row set: the
    // second row has to drop idle, and the last has to drop all four. The flags are passed through
    // as given, even when several are true.
    for (const Case& c : cases) {
        Utils::UpdateAnimator(character, c.idle, c.run, c.win, c.lose);
        EXPECT_EQ(animator.GetBool("idle"), c.idle);
        EXPECT_EQ(animator.GetBool("run"), c.run);
        EXPECT_EQ(animator.GetBool("win"), c.win);
        EXPECT_EQ(animator.GetBool("lose"), c.lose);
    }
}

// A missing Animator is allowed: the call must return without touching the object and must not add
// the component itself.
TEST_F(CharacterFixture, CharacterWithoutAnimatorIsLeftAlone) {
    SceneObject& character = NewCharacter();
    Utils::UpdateAnimator(character, true, true, true, true);
    EXPECT_EQ(character.GetComponent<Animator>(), nullptr);
    EXPECT_TRUE(character.Components().empty());
}

}  // namespace
}  // namespace cornered
