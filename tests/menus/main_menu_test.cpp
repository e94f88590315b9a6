// The main menu as a player meets it: the first run with its consent dialog, the rate-us
// prompt, the quit dialog, the title slide-in, the music, and the way into a level.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "menus/main_menu_script.h"
#include "platform/audio_source.h"
#include "platform/guid.h"
#include "platform/log.h"
#include "platform/widgets/rect_transform.h"
#include "scenes/menu_scene_names.h"
#include "tests/menus/menu_test_session.h"

namespace cornered::testing {
namespace {

using Names = MenuSceneNames;

// Sessions start with this clock reading, so the tests write stored times as offsets from it, in
// seconds: NOW - 86400 is exactly one day earlier.
constexpr int64_t NOW = 1'767'225'600;

// The chase scenes stand in as empty scenes: these tests are about which one the menu opens.
MenuTestSession MainMenuSession(std::function<void(SettingsStore&)> stored = {}) {
    MenuSessionOptions options;
    options.storedSettings = std::move(stored);
    MenuTestSession session(options);
    for (int32_t level = 1; level <= Constants::MAX_LEVEL; ++level) {
        // The scene name is the prefix plus the level number without padding, as in
        // ChaseScene_Level3. The loop includes MAX_LEVEL, because Play has to find the last
        // level's scene too.
        session.Register(Constants::CHASE_SCENE + std::to_string(level), [](Scene&) {});
    }
    // Set before the session is handed out, so the menu's first frame already reads this time when
    // it decides on the rate-us prompt.
    session.System().utcNow = NOW;
    return session;
}

// Looks the script up in the scene that is current at the call, so open the main menu first.
// Component throws if the object lacks the script.
MainMenuScript& Menu(MenuTestSession& session) { return session.Component<MainMenuScript>(Names::MAIN_MENU); }

// Takes one empty store through set-up, blocked input and consent. The save count ties the stages
// together: it stays 0 through the first two and becomes 1 with the click on OK, so a default
// saved too early fails here.
TEST(MainMenuFirstRun, MakesItsDefaultsButSavesNothingAndHoldsEverythingUntilConsent) {
    MenuTestSession session = MainMenuSession();
    session.Open(Constants::MAIN_MENU_SCENE);

    const SettingsStore& settings = session.Settings();
    const std::string id = settings.GetString(AnalyticsConstants::APP_UUID);
    EXPECT_TRUE(Guid::Parse(id).has_value()) << id;
    // 32 hex digits and 4 hyphens make 36 characters.
    EXPECT_EQ(id.size(), 36u);
    // Guid::Parse also accepts upper-case digits, so parsing alone would not prove the form.
    // Printing the parsed id again and comparing does.
    EXPECT_EQ(id, Guid::Parse(id)->ToString()) << "the standard lower-case form";
    EXPECT_EQ(settings.GetInt(Constants::MAX_UNLOCKED_LEVEL), 1);
    EXPECT_EQ(settings.GetInt(Constants::SELECTED_LEVEL), 1);
    EXPECT_EQ(settings.SaveCount(), 0) << "nothing is written before consent";
    EXPECT_TRUE(session.IsActive(Names::USER_CONSENT_DIALOG));
    EXPECT_FALSE(session.IsActive(Names::RATE_US_DIALOG));

    // The dialog lies over the menu, and the controller ignores the menu anyway.
    for (const char* button : {Names::PLAY_BUTTON, Names::LEVELS_BUTTON, Names::OPTIONS_BUTTON, Names::QUIT_BUTTON}) {
        session.Session().Click(button);
    }
    MainMenuScript& menu = Menu(session);
    // Calling the handlers directly goes round the dialog that covers the buttons, so only the
    // script's own check for consent can hold them back here.
    menu.OnPlayButtonClick();
    menu.OnLevelsButtonClick();
    menu.OnOptionsButtonClick();
    menu.OnQuitButtonClick();
    // Half a second is about 30 frames at the default frame time, so a back key that gets through
    // in any of them would leave the quit dialog open for the check below.
    session.Session().HoldKey(Key::Escape, 0.5);
    EXPECT_EQ(session.SceneName(), Constants::MAIN_MENU_SCENE);
    EXPECT_FALSE(session.System().quitRequested);
    EXPECT_FALSE(session.IsActive(Names::BACK_BUTTON_DIALOG));
    EXPECT_EQ(settings.SaveCount(), 0);

    // The one save writes the consent with the installation id and the levels.
    session.Session().Click(Names::USER_CONSENT_OK_BUTTON);
    EXPECT_EQ(settings.GetString(Constants::USER_CONSENT), Constants::YES);
    EXPECT_EQ(settings.GetString(AnalyticsConstants::APP_UUID), id);
    EXPECT_EQ(settings.SaveCount(), 1);
    EXPECT_FALSE(session.IsActive(Names::USER_CONSENT_DIALOG));
    // The prompt may come a frame after consent, so checking at once could miss it. With only
    // level 1 unlocked it must still be absent after a second.
    session.Session().Wait(1.0);
    EXPECT_FALSE(session.IsActive(Names::RATE_US_DIALOG)) << "a first run never qualifies";

    // The same button did nothing before consent. That it now changes the scene shows that consent
    // lifts the block within the same visit.
    session.Session().Click(Names::LEVELS_BUTTON);
    EXPECT_EQ(session.SceneName(), Constants::LEVELS_SCENE);
}

// Level 4 is below the rate-us threshold, so the prompt adds no save of its own. A count of 0 then
// means that set-up found nothing to create or repair.
TEST(MainMenuFirstRun, AStoreFromAnEarlierVisitIsNotSavedAgain) {
    MenuTestSession session = MainMenuSession([](SettingsStore& settings) { StoreConsentedPlayer(settings, 4, 2); });
    session.Open(Constants::MAIN_MENU_SCENE);
    session.Session().Wait(1.0);
    EXPECT_EQ(session.Settings().SaveCount(), 0);
    EXPECT_FALSE(session.IsActive(Names::USER_CONSENT_DIALOG));
    EXPECT_EQ(session.Settings().GetString(AnalyticsConstants::APP_UUID), "3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b");
}

TEST(MainMenuConsent, IsCaseSensitiveAndKeptOnceGiven) {
    MenuTestSession session = MainMenuSession([](SettingsStore& settings) {
        StoreConsentedPlayer(settings);
        // Has to follow StoreConsentedPlayer, which stores a valid consent that this line
        // overwrites. The lower-case spelling must count as no consent, so the dialog appears.
        settings.SetString(Constants::USER_CONSENT, "yes");
    });
    session.Open(Constants::MAIN_MENU_SCENE);
    EXPECT_TRUE(session.IsActive(Names::USER_CONSENT_DIALOG));
    session.Session().Click(Names::USER_CONSENT_OK_BUTTON);
    // The settings belong to the engine and not to the scene, so opening the menu again reads the
    // consent that the click just stored.
    session.Open(Constants::MAIN_MENU_SCENE);
    EXPECT_FALSE(session.IsActive(Names::USER_CONSENT_DIALOG));
}

struct RateUsCase {
    const char* label;
    int32_t maxUnlockedLevel;
    // No value means the key is never written. That differs from an empty string, which is stored
    // and then has to be handled as an unreadable time.
    std::optional<std::string> storedTimestamp;
    bool shown;
};

// The prompt needs level 6 or higher and a last showing more than 86400 seconds ago. A stored text
// that is not wholly a 64-bit integer counts as never shown, while a time in the future holds the
// prompt back.
TEST(MainMenuRateUs, ShowsAtMostOnceADayAfterLevelSixIsUnlocked) {
    // Exactly 86400 seconds is still too soon and 86401 is enough. For the smallest 64-bit time, a
    // plain NOW minus stored would overflow, since NOW + 2^63 exceeds the largest signed value,
    // yet the prompt must show.
    const RateUsCase cases[] = {
        {"level 5 unlocked, never shown", 5, std::nullopt, false},
        {"level 6 unlocked, never shown", 6, std::nullopt, true},
        {"shown exactly a day ago", 6, std::to_string(NOW - 86400), false},
        {"shown a day and a second ago", 6, std::to_string(NOW - 86401), true},
        {"level 5, shown long ago", 5, "0", false},
        {"all levels, shown an hour ago", 15, std::to_string(NOW - 3600), false},
        {"stored time in the future (clock set back)", 6, std::to_string(NOW + 10), false},
        {"the smallest 64-bit time", 6, "-9223372036854775808", true},
        {"the largest 64-bit time", 6, "9223372036854775807", false},
        {"not a number", 6, "yesterday", true},
        {"empty", 6, "", true},
        {"number with trailing text", 6, std::to_string(NOW) + "s", true},
        {"number with a plus sign", 6, "+" + std::to_string(NOW), true},
        {"beyond 64 bits", 6, "99999999999999999999", true},
    };
    for (const RateUsCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own session, so neither the timestamp nor the save count of one case
        // reaches the next.
        MenuTestSession session = MainMenuSession([&c](SettingsStore& settings) {
            StoreConsentedPlayer(settings, c.maxUnlockedLevel, 1);
            if (c.storedTimestamp) settings.SetString(Constants::RATE_US_DIALOG_SHOWN_TIMESTAMP, *c.storedTimestamp);
        });
        ScopedLogCapture log;
        session.Open(Constants::MAIN_MENU_SCENE);
        EXPECT_EQ(session.IsActive(Names::RATE_US_DIALOG), c.shown);
        // The fallback "none" tells a missing key from a stored text, so the cases that were never
        // shown can check that no timestamp was added.
        const std::string stored = session.Settings().GetString(Constants::RATE_US_DIALOG_SHOWN_TIMESTAMP, "none");
        if (c.shown) {
            EXPECT_EQ(stored, std::to_string(NOW));
            // Showing the prompt is what stores the time, whichever button the player presses
            // later, and it costs exactly one save.
            EXPECT_EQ(session.Settings().SaveCount(), 1);
        } else {
            EXPECT_EQ(stored, c.storedTimestamp.value_or("none"));
            EXPECT_EQ(session.Settings().SaveCount(), 0);
        }
    }
}

// Level 8 is past the threshold and no timestamp is stored, so the missing consent is the only
// thing that keeps the prompt away.
TEST(MainMenuRateUs, WaitsForConsentAndShowsInTheFirstFrameAfterIt) {
    MenuTestSession session = MainMenuSession([](SettingsStore& settings) {
        StoreConsentedPlayer(settings, 8, 8);
        settings.SetString(Constants::USER_CONSENT, "");
    });
    session.Open(Constants::MAIN_MENU_SCENE);
    session.Session().Wait(0.5);
    EXPECT_FALSE(session.IsActive(Names::RATE_US_DIALOG));
    // A timestamp written while the prompt is held back would start the one-day pause for a prompt
    // the player never saw.
    EXPECT_FALSE(session.Settings().HasKey(Constants::RATE_US_DIALOG_SHOWN_TIMESTAMP));
    session.Session().Click(Names::USER_CONSENT_OK_BUTTON);
    session.Session().RunFrames(1);
    EXPECT_TRUE(session.IsActive(Names::RATE_US_DIALOG));
    EXPECT_EQ(session.Settings().GetString(Constants::RATE_US_DIALOG_SHOWN_TIMESTAMP), std::to_string(NOW));
}

TEST(MainMenuRateUs, RateOpensTheStorePageAndCountsLaterStoresNothing) {
    auto stored = [](SettingsStore& settings) { StoreConsentedPlayer(settings, 6, 6); };
    {
        MenuTestSession session = MainMenuSession(stored);
        session.Open(Constants::MAIN_MENU_SCENE);
        // Showing the prompt has already saved its timestamp. Taking the count after Open leaves
        // only the saves made by the button.
        const int savesBefore = session.Settings().SaveCount();
        session.Session().Click(Names::RATE_US_BUTTON);
        EXPECT_EQ(session.System().openedUris, std::vector<std::string>{"market://details?id=com.cornered.game"});
        EXPECT_FALSE(session.IsActive(Names::RATE_US_DIALOG));
        EXPECT_EQ(session.Settings().GetInt(Constants::RATE_US_CLICKED_COUNT), 1);
        EXPECT_EQ(session.Settings().SaveCount(), savesBefore + 1);
    }
    {
        MenuTestSession session = MainMenuSession(stored);
        session.Open(Constants::MAIN_MENU_SCENE);
        const int savesBefore = session.Settings().SaveCount();
        session.Session().Click(Names::LATER_BUTTON);
        EXPECT_FALSE(session.IsActive(Names::RATE_US_DIALOG));
        EXPECT_TRUE(session.System().openedUris.empty());
        // Checks for the key and not for a value of 0, because Later must not even create the
        // counter.
        EXPECT_FALSE(session.Settings().HasKey(Constants::RATE_US_CLICKED_COUNT));
        EXPECT_EQ(session.Settings().SaveCount(), savesBefore);
    }
}

TEST(MainMenuRateUs, TheStorePageNamesThePackageWithItsSpecialCharactersEscaped) {
    EXPECT_EQ(MainMenuScript::StorePageUri("com.cornered.game"), "market://details?id=com.cornered.game");
    // Unescaped, & would start another query parameter and # a fragment, cutting the package name
    // short. Space, &, = and # become %20, %26, %3D and %23, while letters and dots stay as they
    // are.
    EXPECT_EQ(MainMenuScript::StorePageUri("a b&c=d#e"), "market://details?id=a%20b%26c%3Dd%23e");
}

TEST(MainMenuQuit, TheBackKeyOpensOneDialogThatYesQuitsAndNoCloses) {
    MenuTestSession session = MainMenuSession([](SettingsStore& settings) { StoreConsentedPlayer(settings); });
    session.Open(Constants::MAIN_MENU_SCENE);
    HeadlessSession& player = session.Session();

    player.SetKey(Key::Escape, true);
    // Several frames with the key down show that the dialog stays open while the key is held, and
    // does not flip with each frame.
    player.RunFrames(5);
    EXPECT_TRUE(session.IsActive(Names::BACK_BUTTON_DIALOG));
    // No while the key is still held: the dialog is back in the next frame.
    player.Click(Names::NO_BUTTON);
    EXPECT_TRUE(session.IsActive(Names::BACK_BUTTON_DIALOG));
    player.SetKey(Key::Escape, false);
    // This frame lets the script see the key released. Without it the next No could be undone just
    // like the one above.
    player.RunFrames(1);
    player.Click(Names::NO_BUTTON);
    EXPECT_FALSE(session.IsActive(Names::BACK_BUTTON_DIALOG));
    EXPECT_FALSE(session.System().quitRequested);

    // The dialog outlives the key press that opened it, so Yes can be clicked after the release.
    player.HoldKey(Key::Escape, 0.1);
    player.Click(Names::YES_BUTTON);
    EXPECT_TRUE(session.System().quitRequested);
}

TEST(MainMenuQuit, TheQuitButtonQuitsAtOnce) {
    MenuTestSession session = MainMenuSession([](SettingsStore& settings) { StoreConsentedPlayer(settings); });
    session.Open(Constants::MAIN_MENU_SCENE);
    session.Session().Click(Names::QUIT_BUTTON);
    EXPECT_TRUE(session.System().quitRequested);
    EXPECT_FALSE(session.IsActive(Names::BACK_BUTTON_DIALOG));
}

// A stored level outside 1 to 15 opens level 1 and is not moved to the nearest level: 16 leads to
// ChaseScene_Level1, not to ChaseScene_Level15.
TEST(MainMenuPlay, OpensTheChaseSceneOfTheSelectedLevel) {
    struct Case {
        const char* label;
        int32_t storedSelectedLevel;
        const char* scene;
    };
    const Case cases[] = {
        {"level 3", 3, "ChaseScene_Level3"},           {"level 15", 15, "ChaseScene_Level15"},
        {"level 0", 0, "ChaseScene_Level1"},           {"a level past the last one", 16, "ChaseScene_Level1"},
        {"a negative level", -2, "ChaseScene_Level1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MenuTestSession session = MainMenuSession([](SettingsStore& settings) {
            StoreConsentedPlayer(settings, 15);
            // With level 15 unlocked and no timestamp the rate-us prompt would open over the menu
            // and be in the way of Play. A showing at NOW keeps it closed.
            settings.SetString(Constants::RATE_US_DIALOG_SHOWN_TIMESTAMP, std::to_string(NOW));
        });
        session.Open(Constants::MAIN_MENU_SCENE);
        // Stored after the menu's set-up, which repairs a bad level at the start of a visit.
        session.Settings().SetInt(Constants::SELECTED_LEVEL, c.storedSelectedLevel);
        ScopedLogCapture log;
        // Play has to read the selected level at the click. A value remembered from set-up would
        // open level 1 in every case, and levels 3 and 15 would fail.
        session.Session().Click(Names::PLAY_BUTTON);
        EXPECT_EQ(session.SceneName(), c.scene);
    }
}

// The two levels are repaired differently. The unlocked level moves to the nearest end of the
// range, while a selected level out of range goes back to 1, so 16 in both becomes 15 and 1.
TEST(MainMenuSettingsEditedByHand, AreReplacedByTheirDefaultsAndProgressIsClampedIntoTheLevels) {
    struct Case {
        const char* label;
        std::optional<std::string> storedId;
        bool idKept;
        int32_t storedLevel;  // both the unlocked and the selected level
        int32_t maxUnlockedAfter;
        int32_t selectedAfter;
    };
    const std::string validId = "3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b";
    const Case cases[] = {
        {"valid id and levels", validId, true, 7, 7, 7},
        {"upper-case id", "3F2B8C1E-9A4D-4E7B-8C21-5D6E7F809A1B", true, 15, 15, 15},
        {"valid id, level 16", validId, true, 16, 15, 1},
        {"empty id, level 0", "", false, 0, 1, 1},
        {"id too short, level 16", "3f2b8c1e-9a4d-4e7b-8c21", false, 16, 15, 1},
        {"id with a non-hex digit, negative level", "3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1g", false, -5, 1, 1},
        {"words instead of an id", "not a guid at all, really not one", false, 1000, 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MenuTestSession session = MainMenuSession([&c](SettingsStore& settings) {
            // Stores a complete, valid player first, so the id and the levels written after it are
            // the only values that can need repair.
            StoreConsentedPlayer(settings);
            if (c.storedId) settings.SetString(AnalyticsConstants::APP_UUID, *c.storedId);
            settings.SetInt(Constants::MAX_UNLOCKED_LEVEL, c.storedLevel);
            settings.SetInt(Constants::SELECTED_LEVEL, c.storedLevel);
        });
        ScopedLogCapture log;
        session.Open(Constants::MAIN_MENU_SCENE);
        const std::string id = session.Settings().GetString(AnalyticsConstants::APP_UUID);
        EXPECT_TRUE(Guid::Parse(id).has_value());
        // Compares the texts themselves, so an upper-case id has to stay exactly as stored and not
        // be rewritten in lower case.
        EXPECT_EQ(id == c.storedId.value_or(""), c.idKept) << id;
        // Progress past the last level is the last level, not lost.
        EXPECT_EQ(session.Settings().GetInt(Constants::MAX_UNLOCKED_LEVEL), c.maxUnlockedAfter);
        EXPECT_EQ(session.Settings().GetInt(Constants::SELECTED_LEVEL), c.selectedAfter);
        const bool levelsKept = c.maxUnlockedAfter == c.storedLevel && c.selectedAfter == c.storedLevel;
        // The constant is the highest unlocked level that still gets no prompt, hence the strict
        // comparison.
        const bool rateUsShown = c.maxUnlockedAfter > Constants::MAX_UNLOCKED_LEVEL_FOR_RATE_US;
        EXPECT_EQ(session.IsActive(Names::RATE_US_DIALOG), rateUsShown);
        // All repairs share one save and the prompt's timestamp takes another. A valid id with
        // level 16 gives 1 + 1 = 2, a valid id with level 7 gives 0 + 1 = 1, and an empty id with
        // level 0 gives 1 + 0 = 1.
        EXPECT_EQ(session.Settings().SaveCount(), (c.idKept && levelsKept ? 0 : 1) + (rateUsShown ? 1 : 0));
    }
}

TEST(MainMenuMusic, PlaysFromTenSecondsAtTheStoredVolume) {
    struct Case {
        const char* label;
        std::optional<float> storedVolume;
        float volume;
    };
    // A volume above 1 falls back to 0.5 and is not cut to 1, while 0 is a real choice and is
    // kept. NaN compares false with everything, so a check that only looks for values below 0 or
    // above 1 would let it through.
    const Case cases[] = {
        {"nothing stored", std::nullopt, 0.5f},
        {"0.3", 0.3f, 0.3f},
        {"silent", 0.0f, 0.0f},
        {"above 1 (edited by hand)", 4.0f, 0.5f},
        {"not a number", std::nanf(""), 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MenuTestSession session = MainMenuSession([&c](SettingsStore& settings) {
            StoreConsentedPlayer(settings);
            if (c.storedVolume) settings.SetFloat(Constants::MUSIC_VOLUME, *c.storedVolume);
        });
        session.Session().LoadScene(Constants::MAIN_MENU_SCENE);
        ScopedLogCapture log;
        // One frame runs the set-up, which applies the volume and the start position. More frames
        // would let the playing time move on from MUSIC_START_TIME.
        session.Session().RunFrames(1);
        const AudioSource& music = session.Component<AudioSource>(Names::MENU_MUSIC);
        EXPECT_FLOAT_EQ(music.volume, c.volume);
        EXPECT_FLOAT_EQ(music.Time(), MainMenuScript::MUSIC_START_TIME);
        // Holds for the silent case as well: volume 0 mutes the music but does not keep it from
        // starting.
        EXPECT_TRUE(music.IsPlaying());
    }
}

TEST(MainMenuTitle, SlidesInWithItsTrailsAndStopsAtItsPlace) {
    MenuTestSession session = MainMenuSession([](SettingsStore& settings) { StoreConsentedPlayer(settings); });
    // At 100 units per second a frame of 0.05 s moves the title 5 units, which is where the
    // tolerances below come from.
    session.Session().SetFrameTime(0.05);
    // LoadScene runs no frame, unlike Open, so the positions read next are the ones from the
    // layout, before the slide begins.
    session.Session().LoadScene(Constants::MAIN_MENU_SCENE);
    const RectTransform& title = session.Component<RectTransform>(Names::GAME_TITLE);
    const RectTransform& trail = session.Component<RectTransform>(std::string(Names::GAME_TITLE_TRAIL_PREFIX) + "0");
    const float trailLeftEdge = trail.anchoredPosition.x - trail.size.x * 0.5f;
    // A copy, because title refers to the live component and its position changes with the frames.
    const float startX = title.anchoredPosition.x;
    EXPECT_LT(startX, Constants::MAIN_MENU_GAME_TITLE_POS_X);
    EXPECT_FALSE(session.IsActive(std::string(Names::GAME_TITLE_TRAIL_PREFIX) + "0"));

    session.Session().Wait(1.0);
    // One second is 20 frames of 5 units, or 100 units. The tolerance allows one frame more or
    // less, plus rounding.
    EXPECT_NEAR(title.anchoredPosition.x, startX + 100.0f, 5.0f + 1e-3f) << "100 units per second";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(session.IsActive(std::string(Names::GAME_TITLE_TRAIL_PREFIX) + std::to_string(i)));
    EXPECT_NEAR(trail.anchoredPosition.x - trail.size.x * 0.5f, trailLeftEdge, 1e-3f) << "the trail's left edge stays";
    // The trail fills the way the title has come: after 100 units it is 100 wide. With its left
    // edge fixed, its centre moves half as far as the title.
    EXPECT_NEAR(trail.size.x, title.anchoredPosition.x - startX, 1e-3f);

    session.Session().Wait(10.0);
    EXPECT_GE(title.anchoredPosition.x, Constants::MAIN_MENU_GAME_TITLE_POS_X);
    // The title stops in the first frame that reaches or passes its place, so it may end beyond
    // it, but by less than one step of 5 units.
    EXPECT_LT(title.anchoredPosition.x, Constants::MAIN_MENU_GAME_TITLE_POS_X + 0.05f * 100.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(session.IsActive(std::string(Names::GAME_TITLE_TRAIL_PREFIX) + std::to_string(i)));
}

TEST(MainMenuTitle, ATitleAlreadyInPlaceNeverMoves) {
    MenuTestSession session = MainMenuSession([](SettingsStore& settings) { StoreConsentedPlayer(settings); });
    session.Session().LoadScene(Constants::MAIN_MENU_SCENE);
    RectTransform& title = session.Component<RectTransform>(Names::GAME_TITLE);
    // Placed before the first frame runs, so the script finds the title at its end position from
    // the start.
    title.anchoredPosition.x = Constants::MAIN_MENU_GAME_TITLE_POS_X;
    // Switched on by hand so that the last check means something: the script must hide the trails
    // even when there is no slide to finish.
    session.Object(std::string(Names::GAME_TITLE_TRAIL_PREFIX) + "1").SetActive(true);
    session.Session().Wait(1.0);
    EXPECT_EQ(title.anchoredPosition.x, Constants::MAIN_MENU_GAME_TITLE_POS_X);
    EXPECT_FALSE(session.IsActive(std::string(Names::GAME_TITLE_TRAIL_PREFIX) + "1"));
}

}  // namespace
}  // namespace cornered::testing
