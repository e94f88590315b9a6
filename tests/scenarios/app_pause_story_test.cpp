// Leaving the app (a call, a hidden tab, the phone turned upright): mid-chase the match waits
// behind the pause overlay with the music stopped, and stays held when the player comes back
// until one tap plays on, music and all; outside play nothing changes.
#include <gtest/gtest.h>

#include <string>

#include "match/game_manager_script.h"
#include "platform/audio_source.h"
#include "scenes/chase_scene_names.h"
#include "tests/scenarios/chase_story.h"

namespace cornered::scenarios {
namespace {

using Names = ChaseSceneNames;

AudioSource& ChaseMusic(ChaseStory& story) { return *story.Object(Names::CHASE_MUSIC).GetComponent<AudioSource>(); }

TEST(AppPauseStory, LeavingMidChaseHoldsTheMatchAndItsMusicUntilOneTapPlaysOn) {
    ChaseStory story;
    story.StoreReturningPlayer(1, 1);
    story.OpenLevel(1);
    HeadlessSession& player = story.Player();
    story.WaitForPlay();
    ASSERT_GT(story.SecondsBeforeAnyEscape(Names::ESCAPER), 2.5) << "the match lasts through the story";
    story.Frames(64);
    ASSERT_TRUE(ChaseMusic(story).IsPlaying());

    // A phone call.
    player.GoToBackground();
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
    EXPECT_TRUE(player.IsActive(Names::PAUSE_OVERLAY));
    EXPECT_FALSE(player.IsActive(Names::BACK_BUTTON_DIALOG)) << "a pause, not the question whether to leave";
    EXPECT_FALSE(ChaseMusic(story).IsPlaying());
    const float awayAt = story.Controller().ChaseTime();
    const Vec3 escaperAway = story.Object(Names::ESCAPER).Position();
    story.Frames(128);
    EXPECT_FLOAT_EQ(story.Controller().ChaseTime(), awayAt);
    EXPECT_EQ(story.Object(Names::ESCAPER).Position(), escaperAway);

    // Back in the game: still paused and quiet until the player taps.
    player.ComeToForeground();
    EXPECT_FALSE(ChaseMusic(story).IsPlaying());
    story.Frames(64);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
    EXPECT_TRUE(player.IsActive(Names::PAUSE_OVERLAY));
    EXPECT_FALSE(ChaseMusic(story).IsPlaying());
    EXPECT_EQ(story.Object(Names::ESCAPER).Position(), escaperAway);

    // One tap anywhere, here where a direction button lies under the overlay, plays on.
    const Vec3 chaserBefore = story.Object(Names::CHASER).Position();
    player.Click(Names::SPLIT_RIGHT_BUTTON);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_IN_PLAY);
    EXPECT_FALSE(player.IsActive(Names::PAUSE_OVERLAY));
    EXPECT_TRUE(ChaseMusic(story).IsPlaying());
    story.Frames(64);
    EXPECT_EQ(story.Object(Names::CHASER).Position(), chaserBefore) << "the tap only resumes";
    EXPECT_NEAR(story.Controller().ChaseTime(), awayAt + 1.0f, 0.11f) << "the time away does not count";
    EXPECT_TRUE(story.MatchReports().empty());
}

// Upright, the page keeps running frames behind its hint: a match that begins meanwhile
// pauses at once instead of running unseen.
TEST(AppPauseStory, AMatchThatBeginsWhileAwayPausesAtOnce) {
    ChaseStory story;
    story.StoreReturningPlayer(2, 2);
    story.OpenLevel(2);
    HeadlessSession& player = story.Player();
    story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 10.0);
    player.GoToBackground();
    ASSERT_TRUE(story.RunUntil([&] { return player.IsActive(Names::PAUSE_OVERLAY); }, 10.0));
    const Vec3 escaper = story.Object(Names::ESCAPER).Position();
    story.Frames(64);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
    EXPECT_EQ(story.Object(Names::ESCAPER).Position(), escaper);
    player.ComeToForeground();
    player.Click(Names::RESUME_BUTTON);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_IN_PLAY);
}

TEST(AppPauseStory, LeavingOutsidePlayChangesNothing) {
    const struct {
        const char* when;
        int32_t status;
    } cases[] = {
        {"during the countdown", GameManagerScript::GAME_PAUSED},
        {"after a loss", GameManagerScript::GAME_LOST},
    };
    for (const auto& c : cases) {
        ChaseStory story;
        story.StoreReturningPlayer(2, 2);
        story.OpenLevel(2);
        HeadlessSession& player = story.Player();
        if (c.status == GameManagerScript::GAME_LOST) {
            story.WaitForPlay();
            story.PutEscaperAtExit(Names::ESCAPER);
        }
        story.RunUntilStatus(c.status, 10.0);

        player.GoToBackground();
        story.Frames(1);
        player.ComeToForeground();
        story.Frames(1);
        EXPECT_EQ(story.Status(), c.status) << c.when;
        EXPECT_FALSE(player.IsActive(Names::BACK_BUTTON_DIALOG)) << c.when;
        EXPECT_FALSE(player.IsActive(Names::PAUSE_OVERLAY)) << c.when;
    }
}

}  // namespace
}  // namespace cornered::scenarios
