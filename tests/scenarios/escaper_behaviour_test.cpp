// The escaper's behaviour frame by frame in real chase scenes: its speed and model drawn at
// set-up, the catch and escape tests, its memory of recent moves, the path it highlights,
// standing still in the tutorial, and its speed after a slow-down. Positions are set
// directly before play where a case needs the chaser or the escaper at an exact spot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "board/constants.h"
#include "board/utils.h"
#include "escaper/escaper_script.h"
#include "match/game_manager_script.h"
#include "platform/scene_object.h"
#include "scenes/chase_scene_names.h"
#include "tests/scenarios/chase_story.h"

namespace cornered::scenarios {
namespace {

using Names = ChaseSceneNames;

// Level 1 outside the tutorial: the open board, with free positions all round the escaper's
// start at (5, 85).
constexpr int32_t OPEN_LEVEL = 1;

// Opens the level for a player past the tutorial and runs until the countdown, when the map
// is ready and nothing moves yet.
void OpenUntilCountdown(ChaseStory& story, int32_t level) {
    story.StoreReturningPlayer(level, level);
    story.OpenLevel(level);
    story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 2.0);
}

// Runs until the escaper has taken its first running step (it chooses a move and remembers
// its target) and answers the status right after it.
int32_t StatusAfterFirstRunningStep(ChaseStory& story) {
    EscaperScript& escaper = story.Escaper();
    if (!story.RunUntil([&] { return !escaper.PrevPositions().empty(); }, 8.0)) {
        throw std::runtime_error("the escaper never ran");
    }
    return story.Status();
}

TEST(EscaperBehaviour, SpeedIsDrawnInTenthsFromTheLevelsBand) {
    struct Band {
        int32_t storedLevel;
        int32_t sceneLevel;
        int32_t min;  // tenths of a unit per second, both ends included
        int32_t max;
    };
    const std::vector<Band> bands = {
        {0, 1, 35, 40}, {5, 5, 35, 40}, {6, 6, 41, 45}, {10, 10, 41, 45}, {11, 11, 46, 50},
    };
    constexpr int LOADS = 40;
    for (const Band& band : bands) {
        SCOPED_TRACE("stored level " + std::to_string(band.storedLevel));
        ChaseStory story;
        story.StoreReturningPlayer(band.storedLevel, std::max(band.storedLevel, 1));
        std::set<int32_t> drawn;
        for (int load = 0; load < LOADS; ++load) {
            story.OpenLevel(band.sceneLevel);
            for (const char* name : {Names::ESCAPER, Names::SECOND_ESCAPER}) {
                if (story.Player().CurrentScene().FindIncludingInactive(name) == nullptr) continue;
                const float speed = story.Escaper(name).Speed();
                const auto tenths = static_cast<int32_t>(std::lround(speed * 10.0f));
                EXPECT_EQ(speed, static_cast<float>(tenths) / 10.0f);
                EXPECT_EQ(story.Escaper(name).ActualSpeed(), speed);
                drawn.insert(tenths);
            }
        }
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(*drawn.begin(), band.min);
        EXPECT_EQ(*drawn.rbegin(), band.max);
    }
}

TEST(EscaperBehaviour, TheStoredCharacterPicksTheModelAndAnyOrAnUnknownOneIsDrawnEachMatch) {
    struct Choice {
        int32_t stored;
        int32_t shown;  // -1: drawn anew for each match
    };
    const std::vector<Choice> choices = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, -1}, {7, -1}, {-1, -1}};
    constexpr int LOADS = 12;
    for (const Choice& choice : choices) {
        SCOPED_TRACE("stored character " + std::to_string(choice.stored));
        ChaseStory story;
        story.StoreReturningPlayer(2, 2);
        story.Settings().SetInt(Constants::ESCAPER_CHARACTER_INDEX, choice.stored);
        std::set<int> shownModels;
        for (int load = 0; load < LOADS; ++load) {
            story.OpenLevel(2);
            std::vector<int> active;
            for (int i = 0; i < 4; ++i) {
                if (story.Object("EscaperCharacter" + std::to_string(i)).ActiveSelf()) active.push_back(i);
            }
            ASSERT_EQ(active.size(), 1u) << "exactly one model shows";
            EXPECT_EQ(story.Escaper().Character(), &story.Object("EscaperCharacter" + std::to_string(active[0])));
            shownModels.insert(active[0]);
        }
        if (choice.shown >= 0) {
            EXPECT_EQ(shownModels, std::set<int>{choice.shown});
        } else {
            EXPECT_GE(shownModels.size(), 2u) << "a model drawn for each match";
        }
    }
}

TEST(EscaperBehaviour, AChaserJustUnderTwoMovesAwayAlongAFreeAxisCatchesAtTwoMovesItDoesNot) {
    struct Case {
        Vec3 direction;
        float distance;
        bool caught;
    };
    const std::vector<Case> cases = {
        {{1, 0, 0}, 9.9f, true}, {{1, 0, 0}, 10.0f, false},  {{-1, 0, 0}, 9.9f, true},
        {{0, 0, 1}, 9.9f, true}, {{0, 0, -1}, 10.0f, false}, {{0, 0, -1}, 9.9f, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("chaser " + std::to_string(test.distance) + " units towards " + Utils::GetString(test.direction));
        ChaseStory story;
        OpenUntilCountdown(story, OPEN_LEVEL);
        const Vec3 escaper = story.Object(Names::ESCAPER).Position();
        story.Object(Names::CHASER).SetPosition(escaper + test.direction * test.distance);
        EXPECT_EQ(StatusAfterFirstRunningStep(story),
                  test.caught ? GameManagerScript::GAME_WON : GameManagerScript::GAME_IN_PLAY);
    }
}

TEST(EscaperBehaviour, BeyondTheExitBoundaryByRoundingTheEscaperHasEscapedFarFromAnyExit) {
    struct Case {
        float x;
        float z;
        bool escaped;
    };
    // Rounding sends halves to the even neighbour: -50.5 rounds to -50, inside.
    const std::vector<Case> cases = {
        {-50.6f, 50.0f, true}, {-50.4f, 50.0f, false}, {-50.5f, 50.0f, false}, {-51.5f, 50.0f, true},
        {30.0f, -0.6f, true},  {30.0f, -0.4f, false},  {30.0f, -0.5f, false},  {30.0f, -1.5f, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("escaper at x " + std::to_string(test.x) + ", z " + std::to_string(test.z));
        ChaseStory story;
        OpenUntilCountdown(story, OPEN_LEVEL);
        story.Object(Names::ESCAPER).SetPosition({test.x, Constants::MIN_Y, test.z});
        EXPECT_EQ(StatusAfterFirstRunningStep(story),
                  test.escaped ? GameManagerScript::GAME_LOST : GameManagerScript::GAME_IN_PLAY);
    }
}

TEST(EscaperBehaviour, CaughtAndEscapedInTheSameFrameIsALoss) {
    ChaseStory story;
    OpenUntilCountdown(story, OPEN_LEVEL);
    // One move from the exit (-40, -10) and beyond the boundary; the chaser three units
    // above, near the escaper's free neighbour (-40, 0).
    story.Object(Names::ESCAPER).SetPosition({-40.0f, Constants::MIN_Y, -5.0f});
    story.Object(Names::CHASER).SetPosition({-40.0f, Constants::MIN_Y, -2.0f});
    EXPECT_EQ(StatusAfterFirstRunningStep(story), GameManagerScript::GAME_LOST);
    EXPECT_TRUE(story.Escaper().IsCaught());
    EXPECT_TRUE(story.Player().IsActive(Names::YOU_LOST_TEXT));
    EXPECT_FALSE(story.Player().IsActive(Names::YOU_WON_TEXT));
    EXPECT_EQ(story.Settings().GetInt(Constants::SELECTED_LEVEL), OPEN_LEVEL) << "nothing is unlocked";
}

TEST(EscaperBehaviour, TheQueueOfRecentMoveTargetsNeverHoldsMoreThanTen) {
    ChaseStory story;
    // The two escapers of level 6 start far enough from the exits to make more than ten
    // moves each before either can get away.
    story.StoreReturningPlayer(6, 6);
    story.OpenLevel(6);
    story.WaitForPlay();
    for (const char* name : {Names::ESCAPER, Names::SECOND_ESCAPER}) {
        ASSERT_GT(story.SecondsBeforeAnyEscape(name), 11.0 / 5.0) << name;
    }
    EscaperScript& first = story.Escaper(Names::ESCAPER);
    EscaperScript& second = story.Escaper(Names::SECOND_ESCAPER);
    size_t longest = 0;
    story.RunUntil(
        [&] {
            for (const EscaperScript* escaper : {&first, &second}) {
                EXPECT_LE(escaper->PrevPositions().size(), 10u);
                longest = std::max(longest, escaper->PrevPositions().size());
            }
            return story.Status() != GameManagerScript::GAME_IN_PLAY;
        },
        40.0);
    EXPECT_EQ(longest, 10u) << "the escapers made more than ten moves";
    EXPECT_EQ(first.PrevPositions().back(), Utils::GetString(first.NextPositionToReach()));
}

// The positions of the active path segments as texts, sorted.
std::vector<std::string> SegmentPositions(ChaseStory& story) {
    std::vector<std::string> texts;
    for (const SceneObject* segment : story.ActiveObjectsNamed("EscaperPathSegment")) {
        texts.push_back(Utils::GetString(segment->Position()));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The inner positions of the path from the chaser to the escaper, at the segments' height.
std::vector<std::string> InnerPathPositions(ChaseStory& story) {
    const std::optional<std::vector<Vec3>> path =
        story.Escaper().GetPath(story.Object(Names::CHASER).Position(), story.Object(Names::ESCAPER).Position());
    if (!path) throw std::runtime_error("no path between the chaser and the escaper");
    std::vector<std::string> texts;
    for (size_t i = 1; i + 1 < path->size(); ++i)
        texts.push_back(Utils::GetString({(*path)[i].x, -5.0f, (*path)[i].z}));
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST(EscaperBehaviour, ThePathShowsASegmentOnEveryInnerPositionAndTheSettingHidesThemAtOnce) {
    ChaseStory story;
    OpenUntilCountdown(story, OPEN_LEVEL);
    story.Frames(1);
    // From the chaser's start the path is long; every position but its two ends is marked.
    const std::vector<std::string> inner = InnerPathPositions(story);
    ASSERT_GE(inner.size(), 1u);
    EXPECT_EQ(SegmentPositions(story), inner);

    story.Settings().SetInt(Constants::PATH_HIGHLIGHTING, 0);
    story.Frames(1);
    EXPECT_TRUE(SegmentPositions(story).empty());
    story.Settings().SetInt(Constants::PATH_HIGHLIGHTING, 1);
    story.Frames(1);
    EXPECT_EQ(SegmentPositions(story), inner);

    // A chaser on the neighbouring position: a path of two positions, no segment.
    const Vec3 escaper = story.Object(Names::ESCAPER).Position();
    story.Object(Names::CHASER).SetPosition(escaper + Vec3{5.0f, 0.0f, 0.0f});
    story.Frames(1);
    ASSERT_EQ(story.Escaper().GetPath(story.Object(Names::CHASER).Position(), escaper)->size(), 2u);
    EXPECT_TRUE(SegmentPositions(story).empty());
    // Two moves away: one segment, between them.
    story.Object(Names::CHASER).SetPosition(escaper + Vec3{10.0f, 0.0f, 0.0f});
    story.Frames(1);
    EXPECT_EQ(SegmentPositions(story),
              std::vector<std::string>{Utils::GetString({escaper.x + 5.0f, -5.0f, escaper.z})});
}

TEST(EscaperBehaviour, InTheTutorialTheEscaperStandsStillAndIsCaughtByTheSameRule) {
    ChaseStory story;
    story.StoreNewPlayer();
    story.OpenLevel(1);
    story.WaitForPlay();
    EscaperScript& escaper = story.Escaper();
    const Vec3 start = story.Object(Names::ESCAPER).Position();
    story.Frames(128);
    EXPECT_EQ(story.Object(Names::ESCAPER).Position(), start);
    EXPECT_EQ(Utils::GetString(escaper.BestMove()), "0,0,0");
    EXPECT_TRUE(escaper.PrevPositions().empty()) << "no move is ever chosen";
    // The catch at a chosen moment: the chaser is put beside the escaper.
    story.PutChaserNextTo(Names::ESCAPER);
    story.Frames(1);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_WON);
    EXPECT_EQ(story.Object(Names::ESCAPER).Position(), start);
}

TEST(EscaperBehaviour, ResetSpeedRestoresTheDrawnSpeedAfterASlowDown) {
    ChaseStory story;
    story.StoreReturningPlayer(12, 12);
    story.OpenLevel(12);
    story.WaitForPlay();
    for (const char* name : {Names::ESCAPER, Names::SECOND_ESCAPER}) {
        SCOPED_TRACE(name);
        EscaperScript& escaper = story.Escaper(name);
        const float drawn = escaper.Speed();
        ASSERT_GE(drawn, 4.6f);
        escaper.DecreaseSpeed();
        EXPECT_EQ(escaper.Speed(), drawn * 0.5f);
        escaper.DecreaseSpeed();
        EXPECT_EQ(escaper.Speed(), drawn * 0.5f) << "halved from the drawn speed, not again";
        escaper.ResetSpeed();
        EXPECT_EQ(escaper.Speed(), drawn);
    }
}

}  // namespace
}  // namespace cornered::scenarios
