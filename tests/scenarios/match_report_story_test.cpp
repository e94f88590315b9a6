// The match report of a won, a lost and an abandoned match: every parameter, names, order
// and texts, as the analytics client receives them.
#include <gtest/gtest.h>

#include <functional>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "match/game_manager_script.h"
#include "scenes/chase_scene_names.h"
#include "tests/scenarios/chase_story.h"

namespace cornered::scenarios {
namespace {

using Names = ChaseSceneNames;

// Frame times are 1/64 s, so the chase times below are exact sums of frames; each story
// keeps its chase time a few frames away from the middle between two tenths, so that the
// order in which the objects of a frame run cannot change the reported text.

// Runs frames until `seconds` of play have passed since `playStart`.
void PlayUntil(ChaseStory& story, double playStart, double seconds) {
    story.RunUntil([&] { return story.Now() - playStart >= seconds - 1e-9; }, seconds + 1.0);
}

// Both escapers must stay in the board while the story plays.
void ExpectNoEscapeFor(ChaseStory& story, double seconds) {
    for (const char* name : {Names::ESCAPER, Names::SECOND_ESCAPER}) {
        if (story.Player().CurrentScene().FindIncludingInactive(name) == nullptr) continue;
        ASSERT_GT(story.SecondsBeforeAnyEscape(name), seconds) << name << " could get away before the story ends";
    }
}

// One second of play, then the chaser is put beside the escaper: caught in the 65th frame
// of play, 1.016 s, "1".
void WinAfterOneSecond(ChaseStory& story) {
    story.WaitForPlay();
    ExpectNoEscapeFor(story, 1.1);
    PlayUntil(story, story.Now(), 1.0);
    story.PutChaserNextTo(Names::ESCAPER);
    story.Frames(1);
}

// The first escaper is caught half a second into play (the chaser is put beside it: 33
// frames), the second is let out half a second after the caught message (put beside the
// exit: 33 more frames): 66 frames, 1.03 s, "1", and a loss.
void CatchOneThenLetTheOtherOut(ChaseStory& story) {
    story.WaitForPlay();
    ExpectNoEscapeFor(story, 1.2);
    PlayUntil(story, story.Now(), 0.5);
    story.PutChaserNextTo(Names::ESCAPER);
    story.Frames(1);
    story.RunUntil([&] { return story.Status() == GameManagerScript::GAME_IN_PLAY; }, 6.0);
    PlayUntil(story, story.Now(), 0.5);
    story.PutEscaperAtExit(Names::SECOND_ESCAPER);
    story.Frames(1);
}

// A speed-up, a slow-down tapped while it runs (which does nothing), the options panel held
// open until the speed-up ends, a slow-down, and the back dialog's yes. Six frames of play
// before the panel opens (two clicks of two frames, and the panel's press) and 25 after it
// closes (the slow-down's two and 22 more, then the back key's): 31 frames, 0.48 s, "0.5".
void UseBothAidsThenLeave(ChaseStory& story) {
    HeadlessSession& player = story.Player();
    story.WaitForPlay();
    ExpectNoEscapeFor(story, 0.6);
    player.Click(Names::SPEED_UP_BUTTON);
    player.Click(Names::SLOW_DOWN_BUTTON);
    player.Click(Names::COLLAPSED_BUTTON);
    story.RunUntil([&] { return story.IsInteractable(Names::SLOW_DOWN_BUTTON); }, 6.0);
    player.Click(Names::COLLAPSED_BUTTON);
    player.Click(Names::SLOW_DOWN_BUTTON);
    story.Frames(22);
    player.SetKey(Key::Escape, true);
    story.Frames(1);
    player.SetKey(Key::Escape, false);
    story.Frames(128);
    player.Click(Names::YES_BUTTON);
}

struct ReportCase {
    const char* story;
    int32_t level;
    int32_t maxUnlockedLevel;
    std::function<void(SettingsStore&)> settings;
    std::function<void(ChaseStory&)> play;
    AnalyticsParameters expected;
};

TEST(MatchReportStory, WonLostAndAbandonedMatchesReportEveryParameter) {
    const std::vector<ReportCase> cases = {
        {"level 3 won with the default settings",
         3,
         3,
         [](SettingsStore&) {},
         WinAfterOneSecond,
         {{"AppUuid", ChaseStory::APP_UUID},
          {"SelectedLevel", "4"},
          {"MaxUnlockedLevel", "4"},
          {"GameStatus", "GAME_WON"},
          {"ChaseTime", "1"},
          {"AnyCaught", "True"},
          {"SpeedUpCount", "0"},
          {"SlowDownCount", "0"},
          {"NavigationControls", "SPLIT"},
          {"MusicVolume", "0.5"},
          {"ChaserCharacter", "RED_ANY"},
          {"EscaperCharacter", "BLUE_ANY"},
          {"CameraViewAngle", "0"},
          {"rateUsClickedCount", "0"},
          {"firstPersonView", "True"},
          {"navigationControlsEducation", "DONE"},
          {"pathHighlighting", "1"},
          {"PlayedLevel", "3"},
          {"EscapePosition", ""}}},
        {"level 6 lost after one of its two escapers was caught, every option changed",
         6,
         10,
         [](SettingsStore& settings) {
             settings.SetInt(Constants::NAVIGATION_CONTROLS, Constants::RIGHT);
             settings.SetFloat(Constants::MUSIC_VOLUME, 0.25f);
             settings.SetInt(Constants::CHASER_CHARACTER_INDEX, 2);
             settings.SetInt(Constants::ESCAPER_CHARACTER_INDEX, 1);
             settings.SetFloat(Constants::CAMERA_VIEW_ANGLE, 1.5f);
             settings.SetInt(Constants::RATE_US_CLICKED_COUNT, 2);
             settings.SetInt(Constants::FIRST_PERSON_VIEW, 0);
             settings.SetInt(Constants::PATH_HIGHLIGHTING, 0);
         },
         CatchOneThenLetTheOtherOut,
         {{"AppUuid", ChaseStory::APP_UUID},
          {"SelectedLevel", "6"},
          {"MaxUnlockedLevel", "10"},
          {"GameStatus", "GAME_LOST"},
          {"ChaseTime", "1"},
          {"AnyCaught", "True"},
          {"SpeedUpCount", "0"},
          {"SlowDownCount", "0"},
          {"NavigationControls", "RIGHT"},
          {"MusicVolume", "0.25"},
          {"ChaserCharacter", "RED_LIGHT_SKINNED_WOMAN"},
          {"EscaperCharacter", "BLUE_DARK_SKINNED_MAN"},
          {"CameraViewAngle", "1.5"},
          {"rateUsClickedCount", "2"},
          {"firstPersonView", "False"},
          {"navigationControlsEducation", "DONE"},
          {"pathHighlighting", "0"},
          {"PlayedLevel", "6"},
          {"EscapePosition", "-400,-25,-50"}}},
        {"level 4 left through the back dialog after using both aids",
         4,
         4,
         [](SettingsStore& settings) {
             settings.SetInt(Constants::NAVIGATION_CONTROLS, Constants::LEFT);
             settings.SetFloat(Constants::MUSIC_VOLUME, 1.0f);
             settings.SetInt(Constants::CHASER_CHARACTER_INDEX, 0);
             settings.SetInt(Constants::ESCAPER_CHARACTER_INDEX, 3);
         },
         UseBothAidsThenLeave,
         {{"AppUuid", ChaseStory::APP_UUID},
          {"SelectedLevel", "4"},
          {"MaxUnlockedLevel", "4"},
          {"GameStatus", "GAME_PAUSED"},
          {"ChaseTime", "0.5"},
          {"AnyCaught", "False"},
          {"SpeedUpCount", "1"},
          {"SlowDownCount", "1"},
          {"NavigationControls", "LEFT"},
          {"MusicVolume", "1"},
          {"ChaserCharacter", "RED_LIGHT_SKINNED_MAN"},
          {"EscaperCharacter", "BLUE_DARK_SKINNED_WOMAN"},
          {"CameraViewAngle", "0"},
          {"rateUsClickedCount", "0"},
          {"firstPersonView", "True"},
          {"navigationControlsEducation", "DONE"},
          {"pathHighlighting", "1"},
          {"PlayedLevel", "4"},
          {"EscapePosition", ""}}},
    };
    for (const ReportCase& test : cases) {
        SCOPED_TRACE(test.story);
        ChaseStory story;
        story.StoreReturningPlayer(test.level, test.maxUnlockedLevel);
        test.settings(story.Settings());
        story.OpenLevel(test.level);
        test.play(story);
        const std::vector<AnalyticsParameters> reports = story.MatchReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], test.expected);
        EXPECT_EQ(story.SceneName() == Constants::MAIN_MENU_SCENE, test.expected[3].second == "GAME_PAUSED");
        EXPECT_EQ(story.Analytics().events.size(), 1u) << "one event per match, nothing else";
    }
}

}  // namespace
}  // namespace cornered::scenarios
