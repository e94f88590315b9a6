// The menus with the real chase scenes: a new player's way into the tutorial, and the
// options as the next chase scene and the next main menu read them.
#include <gtest/gtest.h>

#include "board/constants.h"
#include "platform/audio_source.h"
#include "platform/widgets/rect_transform.h"
#include "scenes/chase_scene_names.h"
#include "scenes/menu_scene_names.h"
#include "tests/menus/menu_test_session.h"

namespace cornered::testing {
namespace {

using Names = MenuSceneNames;
using ChaseNames = ChaseSceneNames;

// The build's resource folder holds the layouts' maps, so a chase scene reads them instead
// of computing them and writing them next to the layouts.
MenuSessionOptions WithChaseScenes(std::function<void(SettingsStore&)> stored = {}) {
    MenuSessionOptions options;
    options.withChaseScenes = true;
    options.resourceFolder = CORNERED_BUILD_RESOURCES;
    options.storedSettings = std::move(stored);
    return options;
}

// The index of the one active model among prefix0 .. prefix3, or -1.
int ShownModel(MenuTestSession& session, const std::string& prefix) {
    int shown = -1;
    for (int i = 0; i < 4; ++i) {
        if (!session.Object(prefix + std::to_string(i)).ActiveSelf()) continue;
        if (shown >= 0) return -1;
        shown = i;
    }
    return shown;
}

TEST(MenuFlow, ANewPlayerAgreesAndPlayStartsTheTutorialOfLevelOne) {
    MenuTestSession session(WithChaseScenes());
    session.Open(Constants::MAIN_MENU_SCENE);
    session.Session().Click(Names::USER_CONSENT_OK_BUTTON);
    session.Session().Click(Names::PLAY_BUTTON);
    EXPECT_EQ(session.SceneName(), "ChaseScene_Level1");
    session.Session().RunFrames(3);
    EXPECT_TRUE(session.IsActive(ChaseNames::NAV_CONTROLS_EDUCATION_TEXT));
    EXPECT_TRUE(session.IsActive(ChaseNames::SKIP_NAV_CONTROLS_EDUCATION_BUTTON));
}

TEST(MenuFlow, TheNextChaseAndTheNextMainMenuUseTheChosenOptions) {
    MenuTestSession session(WithChaseScenes([](SettingsStore& settings) {
        StoreConsentedPlayer(settings, 2, 2);
        settings.SetInt(Constants::NAVIGATION_CONTROLS_EDUCATION, 1);
        settings.SetString(Constants::RATE_US_DIALOG_SHOWN_TIMESTAMP, "0");
    }));
    session.Open(Constants::MAIN_MENU_SCENE);
    session.Session().Click(Names::OPTIONS_BUTTON);
    ASSERT_EQ(session.SceneName(), Constants::OPTIONS_SCENE);
    HeadlessSession& player = session.Session();
    player.SelectOption(Names::NAVIGATION_CONTROLS_DROP_DOWN, Constants::LEFT);
    player.SetSlider(Names::MUSIC_VOLUME_SLIDER, 0.2f);
    player.SelectOption(Names::CHASER_CHARACTER_DROP_DOWN, 2);
    player.SelectOption(Names::ESCAPER_CHARACTER_DROP_DOWN, 3);
    player.SetKey(Key::Escape, true);
    player.RunFrames(1);
    player.SetKey(Key::Escape, false);
    player.RunFrames(1);
    ASSERT_EQ(session.SceneName(), Constants::MAIN_MENU_SCENE);

    EXPECT_FLOAT_EQ(session.Component<AudioSource>(Names::MENU_MUSIC).volume, 0.2f);
    EXPECT_EQ(ShownModel(session, Names::DEMO_CHASER_CHARACTER_PREFIX), 2);
    EXPECT_EQ(ShownModel(session, Names::DEMO_ESCAPER_CHARACTER_PREFIX), 3);

    player.Click(Names::PLAY_BUTTON);
    ASSERT_EQ(session.SceneName(), "ChaseScene_Level2");
    player.RunFrames(2);
    EXPECT_EQ(ShownModel(session, ChaseNames::CHASER_CHARACTER_PREFIX), 2);
    EXPECT_EQ(ShownModel(session, std::string(ChaseNames::ESCAPER) + ChaseNames::CHARACTER_SUFFIX), 3);
    EXPECT_FLOAT_EQ(session.Component<AudioSource>(ChaseNames::CHASE_MUSIC).volume, 0.2f);
    EXPECT_TRUE(session.IsActive(ChaseNames::CONTROLS));
    EXPECT_FALSE(session.IsActive(ChaseNames::SPLIT_CONTROLS_LEFT));
    EXPECT_LT(session.Component<RectTransform>(ChaseNames::CONTROLS).anchoredPosition.x, 0.0f) << "on the left";
}

}  // namespace
}  // namespace cornered::testing
