// The demo chase behind the main menu: the end of a chase (caught, escaped, both), the
// restart after two seconds, both characters' searches and fallbacks, the path highlight,
// the model choice, and a minute of the real menu's demo without getting stuck.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "board/constants.h"
#include "board/utils.h"
#include "menus/main_menu_chaser_script.h"
#include "menus/main_menu_escaper_script.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "scenes/main_menu_demo.h"
#include "scenes/menu_scene_names.h"
#include "tests/menus/menu_test_session.h"

namespace cornered::testing {
namespace {

using Names = MenuSceneNames;

// Puts the two characters of the demo chase on small boards where one rule is about to apply, runs
// one frame or a few, and reads the outcome from positions, stop flags, animator flags and floor
// segments. Fixture tests open a scene first and place the characters afterwards, because placing
// goes through the scripts found in that scene. Opening again replaces the session, so references
// taken from the earlier one die with it. Two tests do without the fixture: one calls the step
// function directly, the other runs the real menu scene for a minute of game time.
constexpr const char* DEMO_SCENE = "DemoChaseTestScene";
// Characters and obstacles share this height, so distances in these tests come down to x and z.
constexpr float Y = Constants::MIN_Y;

Vec3 At(float x, float z) { return {x, Y, z}; }

// An obstacle blocking exactly one board position for the demo characters' unit test box.
BoxObstacle BlockAt(float x, float z) { return {At(x, z), {1.0f, 6.0f, 1.0f}}; }

// Joins the set flags in the fixed order idle, run, win, lose, so an animator with both end flags
// set reads "win+lose" and one with none set reads "none". A null character gives a text too, so a
// failed comparison says what was wrong.
std::string Pose(const SceneObject* character) {
    if (character == nullptr) return "no model";
    const Animator* animator = character->GetComponent<Animator>();
    std::string pose;
    for (const char* flag : {"idle", "run", "win", "lose"}) {
        if (animator->GetBool(flag)) pose += pose.empty() ? flag : std::string("+") + flag;
    }
    return pose.empty() ? "none" : pose;
}

// The demo on a board of the test's own obstacles; the characters are placed by the test
// after the scene's first frame, as a restart would place them.
class DemoChaseScene : public ::testing::Test {
protected:
    // Starts a new session with its own frame time and stored settings, then registers and opens
    // the board. The start positions lie 80 units apart, far above the ten that end a chase, so
    // the scene's first frame does not finish one.
    void Open(std::vector<BoxObstacle> obstacles = {}, double frameTime = 1.0 / 60.0,
              std::function<void(SettingsStore&)> stored = {}) {
        MenuSessionOptions options;
        options.frameTime = frameTime;
        options.storedSettings = std::move(stored);
        session.emplace(std::move(options));
        BoardLayout layout;
        layout.obstacles = std::move(obstacles);
        layout.chaserStart = At(-40.0f, 90.0f);
        layout.escaperStart = At(40.0f, 90.0f);
        // The builder keeps its own copy of the layout, as the session holds on to it after the
        // local variable here is gone.
        session->Register(DEMO_SCENE, [layout](Scene& scene) { BuildMainMenuDemo(scene, layout); });
        session->Open(DEMO_SCENE);
    }

    MainMenuChaserScript& Chaser() { return session->Component<MainMenuChaserScript>(Names::DEMO_CHASER); }
    MainMenuEscaperScript& Escaper() { return session->Component<MainMenuEscaperScript>(Names::DEMO_ESCAPER); }
    Vec3 ChaserPosition() { return session->Object(Names::DEMO_CHASER).Position(); }
    Vec3 EscaperPosition() { return session->Object(Names::DEMO_ESCAPER).Position(); }

    // Speed 0 holds a character on its spot while its script still checks distances and plans,
    // which lets a test hold an exact distance through the frame.
    void Place(const Vec3& chaser, float chaserSpeed, const Vec3& escaper, float escaperSpeed) {
        Chaser().Reset(chaser, chaserSpeed);
        Escaper().Reset(escaper, escaperSpeed);
    }

    // The escaper on its own: the chaser stands where the test puts it and ends nothing.
    void PlaceEscaperAlone(const Vec3& chaser, const Vec3& escaper) {
        Place(chaser, 0.0f, escaper, 1.0f);
        // Only the chaser's link is cut. The escaper still plans around the chaser's position,
        // which the cases about the chaser's zone rely on.
        Chaser().escaper = nullptr;
    }

    // Finds the segments by the name they share and skips those hidden themselves or through a
    // parent. The pointers belong to the scene and last until the next Open.
    std::vector<SceneObject*> ActivePathSegments() {
        std::vector<SceneObject*> segments;
        for (const auto& object : session->CurrentScene().Objects()) {
            if (object->Name() == Names::DEMO_PATH_SEGMENT && object->ActiveInHierarchy())
                segments.push_back(object.get());
        }
        return segments;
    }

    std::optional<MenuTestSession> session;
};

// The direction of the first step taken, as a move text.
std::string StepText(const Vec3& from, const Vec3& to) {
    const Vec3 d = to - from;
    // The larger part of the movement names the axis, and a tie goes to x, so no movement at all
    // ends up here as "none". A move of (0, -5) fails this test and reads "-z" below.
    if (std::fabs(d.x) >= std::fabs(d.z)) return d.x < 0.0f ? "-x" : d.x > 0.0f ? "+x" : "none";
    return d.z < 0.0f ? "-z" : "+z";
}

// Covers both ends of a chase on each side of the limit: chaser to escaper, and escaper to the
// exit at (-40, -10). Exactly ten units ends nothing.
TEST_F(DemoChaseScene, TheChaseEndsOnlyWhenCloserThanTenUnits) {
    struct Case {
        const char* label;
        Vec3 chaser;
        Vec3 escaper;
        bool stopped;
        std::string chaserPose;
        std::string escaperPose;
    };
    // In the last case the characters are 7 units apart and the escaper is 5 from the exit, so
    // both endings hold in one frame. The chaser then carries both end flags while the escaper
    // carries "lose" alone.
    const Case cases[] = {
        {"ten units apart", At(0, 50), At(10, 50), false, "run", "run"},
        {"9.5 units apart", At(0, 50), At(9.5f, 50), true, "win", "lose"},
        {"ten units from the exit", At(20, 60), At(-40, 0), false, "run", "run"},
        {"9.5 units from the exit", At(20, 60), At(-40, -0.5f), true, "lose", "win"},
        {"caught next to the exit", At(-40, 2), At(-40, -5), true, "win+lose", "lose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh session for each case, so that end poses and stop flags of the previous one
        // cannot leak in.
        Open();
        Place(c.chaser, 0.0f, c.escaper, 0.0f);
        session->Session().RunFrames(1);
        EXPECT_EQ(Chaser().IsStopped(), c.stopped);
        EXPECT_EQ(Escaper().IsStopped(), c.stopped);
        EXPECT_EQ(Pose(Chaser().Character()), c.chaserPose);
        EXPECT_EQ(Pose(Escaper().Character()), c.escaperPose);
        EXPECT_EQ(Utils::GetString(ChaserPosition()), Utils::GetString(c.chaser)) << "speed 0";
    }
}

// The pause is measured in frames of 0.25 seconds, which binary floats hold exactly, so eight
// frames make two seconds and the ninth makes 2.25.
TEST_F(DemoChaseScene, RestartsFromARecordInTheFirstFrameAfterMoreThanTwoSeconds) {
    Open({}, 0.25);
    // Five units apart, so the very next frame ends the chase and starts the pause.
    Place(At(0, 50), 0.0f, At(5, 50), 0.0f);
    session->Session().RunFrames(1);
    ASSERT_TRUE(Chaser().IsStopped());
    const float stopTime = session->RealTime();

    while (session->RealTime() - stopTime < 2.0f - 1e-6f) session->Session().RunFrames(1);
    EXPECT_FLOAT_EQ(session->RealTime() - stopTime, 2.0f);
    EXPECT_TRUE(Chaser().IsStopped()) << "exactly two seconds is not yet more";
    EXPECT_EQ(Utils::GetString(ChaserPosition()), Utils::GetString(At(0, 50)));

    // The ninth frame after the stop is the first one past two seconds, so the restart must happen
    // in it.
    session->Session().RunFrames(1);
    EXPECT_FALSE(Chaser().IsStopped());
    EXPECT_FALSE(Escaper().IsStopped());
    // The restart placed both at one record's starts, with its speeds. The escaper, updated
    // after the chaser, has already taken its first step of this frame.
    bool fromARecord = false;
    // A record reads "chaser position:chaser speed:escaper position:escaper speed". The text up to
    // the second colon therefore covers the whole chaser half and is compared in one piece.
    for (const char* record : MainMenuChaserScript::StartRecords()) {
        const std::string text(record);
        const size_t first = text.find(':');
        const size_t second = text.find(':', first + 1);
        const size_t third = text.find(':', second + 1);
        const Vec3 escaperStart = Utils::GetVector3(text.substr(second + 1, third - second - 1));
        // The escaper may already have left its start, so its position is compared with a
        // tolerance of one grid step, 5 units, instead of as text.
        fromARecord = fromARecord || (text.substr(0, second) == Utils::GetString(ChaserPosition()) + ":" +
                                                                    Utils::FloatToText(Chaser().Speed()) &&
                                      text.substr(third + 1) == Utils::FloatToText(Escaper().Speed()) &&
                                      Utils::GetDistance(escaperStart, EscaperPosition()) <= 5.0f);
    }
    EXPECT_TRUE(fromARecord) << Utils::GetString(ChaserPosition()) << " " << Utils::GetString(EscaperPosition());
    EXPECT_EQ(Pose(Chaser().Character()), "win") << "end poses stay until the next frame";
    session->Session().RunFrames(1);
    EXPECT_EQ(Pose(Chaser().Character()), "run");
    EXPECT_EQ(Pose(Escaper().Character()), "run");
}

// Stopping the chaser by hand must start the same pause as a catch, although no end condition
// holds: the two start 80 units apart.
TEST_F(DemoChaseScene, StopFromOutsideRestartsLikeTheEndOfAChase) {
    Open({}, 0.25);
    Place(At(-40, 90), 5.0f, At(40, 90), 5.0f);
    session->Session().RunFrames(1);
    Chaser().Stop();
    const Vec3 where = ChaserPosition();
    // Eight frames of 0.25 seconds are exactly two seconds, which is not yet enough. The single
    // frame further down makes it 2.25 and brings the restart.
    session->Session().RunFrames(8);
    EXPECT_TRUE(Chaser().IsStopped());
    EXPECT_EQ(Utils::GetString(ChaserPosition()), Utils::GetString(where));
    EXPECT_FALSE(Escaper().IsStopped()) << "Stop() leaves the escaper running";
    session->Session().RunFrames(1);
    EXPECT_FALSE(Chaser().IsStopped());
}

// With no path to the escaper the chaser still moves, trying its neighbours in the order -x, +x,
// -z, +z. Each case blocks one more of the earlier choices, so the expected step shifts to the
// next in that order.
TEST_F(DemoChaseScene, AChaserThatCannotReachTheEscaperTakesTheFirstFreeMove) {
    // The escaper at (30, 50) is walled in: no position closer than ten units to it is free.
    const std::vector<BoxObstacle> wall = {BlockAt(25, 50), BlockAt(35, 50), BlockAt(30, 45), BlockAt(30, 55)};
    struct Case {
        const char* label;
        std::vector<BoxObstacle> extra;
        std::string step;
    };
    const Case cases[] = {
        {"everything free", {}, "-x"},
        {"-x blocked", {BlockAt(-5, 50)}, "+x"},
        {"-x and +x blocked", {BlockAt(-5, 50), BlockAt(5, 50)}, "-z"},
        {"only +z free", {BlockAt(-5, 50), BlockAt(5, 50), BlockAt(0, 45)}, "+z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The wall is copied before the extra blocks are added, so that blocks of one case do not
        // stay for the next.
        std::vector<BoxObstacle> obstacles = wall;
        obstacles.insert(obstacles.end(), c.extra.begin(), c.extra.end());
        Open(obstacles);
        Place(At(0, 50), 1.0f, At(30, 50), 0.0f);
        // One frame at speed 1 covers a small part of a grid step. That is enough, since just the
        // direction of the movement is read.
        session->Session().RunFrames(1);
        EXPECT_EQ(StepText(At(0, 50), ChaserPosition()), c.step);
    }
}

// Being shut in must not stop the chaser's script from watching for the end of the chase.
TEST_F(DemoChaseScene, AChaserWithNoFreeNeighbourStandsAndTheChaseStillEnds) {
    Open({BlockAt(-5, 50), BlockAt(5, 50), BlockAt(0, 45), BlockAt(0, 55)});
    // Six steps from the exit at 1.3 steps a second: closer than ten units after about three
    // seconds.
    Place(At(0, 50), 5.0f, At(-25, 5), 1.3f);
    // Too early for the escape, so a chaser that has not moved here stands because it is blocked
    // and not because the chase is over.
    session->Session().Wait(1.0);
    EXPECT_EQ(Utils::GetString(ChaserPosition()), Utils::GetString(At(0, 50)));
    EXPECT_FALSE(Chaser().IsStopped());
    // Four seconds in total: after the escape at about three seconds, but before the restart,
    // which comes more than two seconds after it and would clear the stop flag.
    session->Session().Wait(3.0);
    EXPECT_TRUE(Chaser().IsStopped()) << "the escaper escaped";
    EXPECT_EQ(Pose(Escaper().Character()), "win");
}

// The path includes the chaser's own position and ends at the first position closer than ten units
// to the escaper, with one segment for each position. Speed 0 keeps the path from getting shorter
// while it is looked at.
TEST_F(DemoChaseScene, TheChaserShowsItsPlannedPathOnTheFloor) {
    Open();
    Place(At(0, 50), 0.0f, At(30, 50), 0.0f);
    session->Session().RunFrames(1);
    // From the chaser to the first position closer than ten units to the escaper: (25, 50).
    std::vector<SceneObject*> segments = ActivePathSegments();
    ASSERT_EQ(segments.size(), 6u);
    // Compared as a set, so the order in which the scene holds the segments does not matter. From
    // 0 to 25 in steps of 5 gives six values; 20 is exactly ten units from the escaper and so not
    // yet close enough.
    std::set<float> xs;
    for (const SceneObject* segment : segments) {
        EXPECT_FLOAT_EQ(segment->Position().y, -5.0f);
        EXPECT_FLOAT_EQ(segment->Position().z, 50.0f);
        xs.insert(segment->Position().x);
    }
    EXPECT_EQ(xs, (std::set<float>{0, 5, 10, 15, 20, 25}));

    // Same session on purpose, so the six segments of the first path are still there. The new path
    // runs z = 50, 55, 60, where 60 is 5 units from the escaper, and needs three of them.
    Place(At(0, 50), 0.0f, At(0, 65), 0.0f);
    session->Session().RunFrames(1);
    EXPECT_EQ(ActivePathSegments().size(), 3u) << "the copies beyond the shorter path are hidden";
}

// Pins the edge of the zone: the neighbour (-5, 50) is 30 units from a chaser at x = -35 and may
// be used, but 29.9 units from one at x = -34.9 and may not. The escaper then takes the equally
// short way that starts with -z.
TEST_F(DemoChaseScene, TheEscaperKeepsThirtyUnitsFromTheChaserWhenItPlans) {
    struct Case {
        const char* label;
        float chaserX;
        std::string step;
    };
    // The first step toward the exit at (-40, -10) is -x unless that neighbour lies in the
    // chaser's zone; both ways are equally short.
    const Case cases[] = {
        {"-x neighbour exactly 30 units from the chaser", -35.0f, "-x"},
        {"-x neighbour 29.9 units from the chaser", -34.9f, "-z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Open();
        PlaceEscaperAlone(At(c.chaserX, 50), At(0, 50));
        session->Session().RunFrames(1);
        EXPECT_EQ(StepText(At(0, 50), EscaperPosition()), c.step);
    }
}

// Checks the fallback for an escaper with no path to take: it picks the free neighbour farthest
// from the chaser, and on a tie the first in the order -x, +x, -z, +z.
TEST_F(DemoChaseScene, TheEscaperStepsAsFarFromTheChaserAsItCanWhenThereIsNoWay) {
    struct Case {
        const char* label;
        Vec3 chaser;
        Vec3 escaper;
        std::vector<BoxObstacle> obstacles;
        std::string step;
    };
    // Distance here is the x difference plus the z difference. In the second case -x gives 5 + 7 =
    // 12 and -z gives 0 + 12 = 12, so -x wins by order; measured in a straight line, -z would win
    // instead. At the exit, -x gives 45 + 30 and -z gives 40 + 35, again a tie.
    const Case cases[] = {
        // -x is 2 away, the others 8: the first of the farthest in move order wins.
        {"chaser closer than five units", At(-3, 50), At(0, 50), {}, "+x"},
        {"ties go to the first in move order", At(0, 57), At(0, 50), {BlockAt(5, 50)}, "-x"},
        // The exit lies in the chaser's zone; +x and +z are both 85 away, -x and -z 75.
        {"no path outside the chaser's zone", At(-40, 10), At(0, 50), {}, "+x"},
        {"escaper at the exit", At(0, 20), At(-40, -10), {}, "-x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Open(c.obstacles);
        PlaceEscaperAlone(c.chaser, c.escaper);
        session->Session().RunFrames(1);
        EXPECT_EQ(StepText(c.escaper, EscaperPosition()), c.step);
    }
}

// Stored indices 0 to 3 name a model. For 4, a missing value or one out of range the test accepts
// whichever model is shown, as long as there is just one.
TEST_F(DemoChaseScene, ShowsTheStoredModelsOrRandomOnes) {
    struct Case {
        const char* label;
        std::optional<int32_t> chaser;
        std::optional<int32_t> escaper;
        std::optional<int> chaserModel;
        std::optional<int> escaperModel;
    };
    const Case cases[] = {
        {"both chosen", 2, 0, 2, 0},
        {"any for both", 4, 4, std::nullopt, std::nullopt},
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"edited by hand", 9, -1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedLogCapture log;
        Open({}, 1.0 / 60.0, [&c](SettingsStore& settings) {
            // A case without a value leaves the key out of the settings altogether, which is a
            // different situation from storing a number.
            if (c.chaser) settings.SetInt(Constants::CHASER_CHARACTER_INDEX, *c.chaser);
            if (c.escaper) settings.SetInt(Constants::ESCAPER_CHARACTER_INDEX, *c.escaper);
        });
        for (const auto& [prefix, expected, shown] :
             {std::tuple{Names::DEMO_CHASER_CHARACTER_PREFIX, c.chaserModel, Chaser().Character()},
              std::tuple{Names::DEMO_ESCAPER_CHARACTER_PREFIX, c.escaperModel, Escaper().Character()}}) {
            int activeCount = 0;
            for (int i = 0; i < 4; ++i) {
                SceneObject& model = session->Object(prefix + std::to_string(i));
                if (!model.ActiveSelf()) continue;
                ++activeCount;
                // The active model must also be the one the script reports, because the poses are
                // read through that pointer.
                EXPECT_EQ(&model, shown);
                if (expected) {
                    EXPECT_EQ(i, *expected);
                }
            }
            EXPECT_EQ(activeCount, 1);
        }
    }
}

// Arrival is decided by comparing position texts, which round to whole units. From x = 10 a step
// of 0.88 covers 4.4 and gives 14.4, text "14"; 0.92 gives 14.6, text "15", which already matches
// the target; 1.04 would give 15.2 and is held at 15.
TEST(DemoChaseStep, ArrivesWhenThePositionTextIsTheTargetsEvenHalfAUnitShort) {
    const MoveArray moves = cornered::GridMoves(5.0f);
    struct Case {
        const char* label;
        float step;  // grid moves' worth of the move vector covered in this frame
        float x;     // where the character stands after the frame
        bool arrived;
    };
    // From x = 10 toward the target x = 15 along +x.
    const Case cases[] = {
        {"lands on 14.4: text 14", 0.88f, 14.4f, false},
        {"lands on 14.6: text 15, arrived short of the target", 0.92f, 14.6f, true},
        {"would pass the target: stops on it", 1.04f, 15.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A copy that the call may change: it sets the move to zero on arrival, and that is how
        // the caller learns that a new plan is due. Index 1 is +x in the move order.
        Vec3 bestMove = moves[1];
        const Vec3 position = cornered::DemoChase::AdvanceAlongMove(At(10, 50), c.step, moves, bestMove, At(15, 50));
        EXPECT_NEAR(position.x, c.x, 1e-4f);
        EXPECT_EQ(cornered::DemoChase::IsZeroMove(bestMove), c.arrived) << "a zero move plans again next frame";
    }
}

// Watches the stop flag frame by frame and times chases and pauses from its changes. The fixed
// seed makes the random choices repeat from run to run.
TEST(DemoChaseOnTheMenuBoard, RunsAMinuteThroughSeveralRestartsWithoutGettingStuck) {
    constexpr double FRAME_TIME = 1.0 / 30.0;
    MenuSessionOptions options;
    options.frameTime = FRAME_TIME;
    options.seed = 5;
    options.storedSettings = [](SettingsStore& settings) { StoreConsentedPlayer(settings); };
    MenuTestSession session(options);
    session.Open(Constants::MAIN_MENU_SCENE);
    const MainMenuChaserScript& chaser = session.Component<MainMenuChaserScript>(Names::DEMO_CHASER);
    const MainMenuEscaperScript& escaper = session.Component<MainMenuEscaperScript>(Names::DEMO_ESCAPER);

    int caught = 0;
    int escaped = 0;
    int restarts = 0;
    float chaseStart = session.RealTime();
    float stopStart = 0.0f;
    float longestChase = 0.0f;
    bool wasStopped = chaser.IsStopped();
    while (session.RealTime() < 60.0f) {
        session.Session().RunFrames(1);
        const bool stopped = chaser.IsStopped();
        // Running to stopped: a chase has just ended. The escaper's pose tells how, and since a
        // double ending leaves it with "lose" alone, that chase counts once, as caught.
        if (stopped && !wasStopped) {
            stopStart = session.RealTime();
            longestChase = std::max(longestChase, stopStart - chaseStart);
            const std::string pose = Pose(escaper.Character());
            caught += pose == "lose" ? 1 : 0;
            escaped += pose == "win" ? 1 : 0;
        } else if (!stopped && wasStopped) {
            ++restarts;
            chaseStart = session.RealTime();
            const float pause = chaseStart - stopStart;
            EXPECT_GT(pause, MainMenuChaserScript::RESET_INTERVAL);
            // The restart falls in the first frame past the interval, so the pause may exceed it
            // by one frame at most. The last term allows for rounding in the float clock.
            EXPECT_LE(pause, MainMenuChaserScript::RESET_INTERVAL + FRAME_TIME + 1e-4);
        }
        wasStopped = stopped;
    }
    // A chase still running when the minute is over has not been measured in the loop. Without
    // this line, characters stuck until the end would go unnoticed.
    if (!chaser.IsStopped()) longestChase = std::max(longestChase, session.RealTime() - chaseStart);
    EXPECT_GE(restarts, 5);
    EXPECT_GT(caught, 0);
    EXPECT_GT(escaped, 0);
    EXPECT_LT(longestChase, 15.0f) << "every chase ends in a catch or an escape";
    RecordProperty("restarts", restarts);
    RecordProperty("caught", caught);
    RecordProperty("escaped", escaped);
}

}  // namespace
}  // namespace cornered::testing
