// The match controller on a scene that hands it no objects or widgets at all: every part
// skips what is absent, and the match still runs from set-up to the next scene and reports.
#include <gtest/gtest.h>

#include <string>

#include "board/constants.h"
#include "match/game_manager_script.h"
#include "match/match_config.h"
#include "platform/headless/headless_session.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/settings_store.h"

namespace cornered {
namespace {

constexpr const char* BARE_SCENE = "BareChaseScene";

// Plays a match in a scene that holds nothing but the controller's object. The session is public
// because the test runs frames, presses keys and reads settings through it.
class BareMatch {
public:
    BareMatch() : session(Options()) {
        Engine& engine = session.GetEngine();
        // The match leaves for other scenes by name, so these are registered with nothing in them;
        // the test ends in the second.
        for (const char* name : {Constants::MAIN_MENU_SCENE, Constants::LEVELS_SCENE}) {
            engine.RegisterScene(name, [](Scene&) { return std::string(); });
        }
        engine.RegisterScene(BARE_SCENE, [](Scene& scene) {
            scene.CreateObject(Constants::GAME_MANAGER).AddComponent<GameManagerScript>().levelShowsHints = true;
            return std::string();
        });
        SettingsStore& settings = engine.Settings();
        // Level 2, outside the tutorial, in a scene that shows hints; the stored view turns the
        // first-person camera over at set-up.
        settings.SetInt(Constants::SELECTED_LEVEL, 2);
        settings.SetInt(Constants::MAX_UNLOCKED_LEVEL, 2);
        settings.SetInt(Constants::NAVIGATION_CONTROLS, Constants::RIGHT);
        settings.SetInt(Constants::FIRST_PERSON_VIEW, 0);
        settings.SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, "never");
        // Loaded after the settings are stored, since the set-up reads them.
        session.LoadScene(BARE_SCENE);
        session.RunFrames(1);
    }

    HeadlessSession session;

    // Looks the controller up afresh in the current scene. The results are dereferenced unchecked,
    // so call it only while the bare chase scene is loaded: the menu and levels scenes registered
    // above hold no such object.
    GameManagerScript& Controller() {
        return *session.CurrentScene()
                    .FindIncludingInactive(Constants::GAME_MANAGER)
                    ->GetComponent<GameManagerScript>();
    }

    // Gives up after 600 frames, 75 s at 0.125 s each, so a match that never gets there fails
    // instead of hanging. The ASSERT leaves only this helper; the calling test goes on.
    void RunUntilStatus(int32_t status) {
        for (int frame = 0; frame < 600 && Controller().GameStatus() != status; ++frame) session.RunFrames(1);
        ASSERT_EQ(Controller().GameStatus(), status);
    }

private:
    static HeadlessOptions Options() {
        HeadlessOptions options;
        options.seed = 3;
        // An eighth of a second is exact in binary, so summed frame times carry no rounding.
        options.frameTime = 0.125;
        return options;
    }
};

TEST(AbsentWidgets, AMatchWithNoneRunsFromSetUpToTheLevelsSceneAndReports) {
    BareMatch match;
    GameManagerScript& gm = match.Controller();
    EXPECT_EQ(gm.GameStatus(), GAME_NOT_STARTED);
    EXPECT_EQ(gm.WinEffect(), nullptr);

    gm.StartGame();
    match.RunUntilStatus(GAME_IN_PLAY);
    match.session.RunFrames(1);  // the hint's turn
    EXPECT_EQ(match.session.GetEngine().Settings().GetInt(Constants::LAST_SHOWN_EDUCATIONAl_TEXT_INDEX, -1), 0);

    gm.OnSpeedUpButtonClick();
    EXPECT_EQ(gm.SpeedUpCount(), 1);
    // Outlasts the five seconds of the speed-up; a slow-down pressed while it runs would be
    // refused and not counted.
    match.session.Wait(6.0);
    gm.OnSlowDownButtonClick();
    EXPECT_EQ(gm.SlowDownCount(), 1);
    gm.OnViewAngleChange();
    gm.OnFPSCameraButtonClick();
    gm.OnPathHighlightingCheckBoxChange();
    // Opens and shuts the options panel, so the hold of the first click is lifted by the second.
    gm.OnCollapsedButtonClick();
    gm.OnCollapsedButtonClick();
    gm.OnAppPause(true);
    gm.OnAppPause(false);
    gm.OnResumeButtonClick();
    match.session.SetKey(Key::Escape, true);
    match.session.RunFrames(1);
    match.session.SetKey(Key::Escape, false);
    EXPECT_EQ(gm.GameStatus(), GAME_PAUSED);
    gm.OnNoButtonClick();
    gm.PlayApplauseSound();
    gm.PlayChaseMusic();
    gm.OnInternetConnectionResult(false);
    gm.OnInternetConnectionResult(true);
    EXPECT_EQ(gm.GameStatus(), GAME_IN_PLAY);
    match.session.RunFrames(1);

    gm.OnGameOver(GAME_WON);
    EXPECT_EQ(match.session.GetEngine().Settings().GetInt(Constants::SELECTED_LEVEL), 3);
    ASSERT_EQ(match.session.Analytics().events.size(), 1u);
    // The won sequence takes ten seconds and loads the next scene in the frame after. From then on
    // gm's scene has been left, so the last check asks the session.
    match.session.Wait(10.5);
    EXPECT_EQ(match.session.CurrentScene().Name(), Constants::LEVELS_SCENE);
}

}  // namespace
}  // namespace cornered
