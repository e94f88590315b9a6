// The options screen as a player meets it: it shows the stored choices, stores a choice the
// moment it changes (and nothing before), reads settings edited by hand as defaults, and
// returns to the main menu on the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "board/constants.h"
#include "platform/log.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/widgets.h"
#include "scenes/menu_scene_names.h"
#include "tests/menus/menu_test_session.h"

namespace cornered::testing {
namespace {

using Names = MenuSceneNames;

// A field without a value leaves its key out of the store, so the screen has to use its default. A
// field with a value is stored as it is, even out of range. The test cases fill the fields by
// position, so their order matters.
struct StoredOptions {
    std::optional<int32_t> navigationControls;
    std::optional<float> musicVolume;
    std::optional<int32_t> chaserCharacter;
    std::optional<int32_t> escaperCharacter;
};

MenuTestSession OpenOptions(const StoredOptions& stored = {}) {
    MenuSessionOptions options;
    // Captures the choices by value, so the callback owns what it writes and does not depend on
    // the caller's argument.
    options.storedSettings = [stored](SettingsStore& settings) {
        if (stored.navigationControls) settings.SetInt(Constants::NAVIGATION_CONTROLS, *stored.navigationControls);
        if (stored.musicVolume) settings.SetFloat(Constants::MUSIC_VOLUME, *stored.musicVolume);
        if (stored.chaserCharacter) settings.SetInt(Constants::CHASER_CHARACTER_INDEX, *stored.chaserCharacter);
        if (stored.escaperCharacter) settings.SetInt(Constants::ESCAPER_CHARACTER_INDEX, *stored.escaperCharacter);
    };
    MenuTestSession session(options);
    // Puts an empty scene in place of the real main menu. The back key still has somewhere to go,
    // but no menu script runs there that could touch the settings these tests count.
    session.Register(Constants::MAIN_MENU_SCENE, [](Scene&) {});
    session.Open(Constants::OPTIONS_SCENE);
    return session;
}

// The values the widgets display, in the same field order as StoredOptions, so both halves of a
// test case read alike.
struct Shown {
    int navigationControls;
    float musicVolume;
    int chaserCharacter;
    int escaperCharacter;
};

// Reads the widgets and not the store, because a default that replaces a bad value shows up only
// on the screen.
Shown WhatIsShown(MenuTestSession& session) {
    return {session.Component<Dropdown>(Names::NAVIGATION_CONTROLS_DROP_DOWN).Value(),
            session.Component<Slider>(Names::MUSIC_VOLUME_SLIDER).Value(),
            session.Component<Dropdown>(Names::CHASER_CHARACTER_DROP_DOWN).Value(),
            session.Component<Dropdown>(Names::ESCAPER_CHARACTER_DROP_DOWN).Value()};
}

TEST(OptionsScreen, ShowsTheStoredChoicesAndStoresNothingOnOpening) {
    struct Case {
        const char* label;
        StoredOptions stored;
        Shown shown;
    };
    // Bad values give the default, not the nearest valid one: layout 7 becomes SPLIT, volume 3
    // becomes 0.5, and character indexes 9, -1 and 5 all become 4. In the last case the escaper's
    // 4 is itself valid and stays.
    const Case cases[] = {
        {"empty store", {}, {Constants::SPLIT, 0.5f, 4, 4}},
        {"every choice made", {Constants::RIGHT, 0.25f, 2, 3}, {Constants::RIGHT, 0.25f, 2, 3}},
        {"left layout, silent, first models", {Constants::LEFT, 0.0f, 0, 0}, {Constants::LEFT, 0.0f, 0, 0}},
        {"edited by hand: out of range", {7, 3.0f, 9, -1}, {Constants::SPLIT, 0.5f, 4, 4}},
        {"edited by hand: negative layout, NaN volume", {-1, std::nanf(""), 5, 4}, {Constants::SPLIT, 0.5f, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedLogCapture log;
        MenuTestSession session = OpenOptions(c.stored);
        // Half a second of frames gives a late write the chance to show up in the save count.
        session.Session().Wait(0.5);
        const Shown shown = WhatIsShown(session);
        EXPECT_EQ(shown.navigationControls, c.shown.navigationControls);
        EXPECT_FLOAT_EQ(shown.musicVolume, c.shown.musicVolume);
        EXPECT_EQ(shown.chaserCharacter, c.shown.chaserCharacter);
        EXPECT_EQ(shown.escaperCharacter, c.shown.escaperCharacter);
        // Filling the widgets from the store must not count as a change by the player, or opening
        // the screen would already save.
        EXPECT_EQ(session.Settings().SaveCount(), 0);
        // A missing choice stays missing: the default is shown but not written back.
        EXPECT_EQ(session.Settings().HasKey(Constants::NAVIGATION_CONTROLS), c.stored.navigationControls.has_value());
    }
}

TEST(OptionsScreen, EachChangeIsStoredAndSavedAtOnce) {
    MenuTestSession session = OpenOptions();
    HeadlessSession& player = session.Session();
    const SettingsStore& settings = session.Settings();

    player.SelectOption(Names::NAVIGATION_CONTROLS_DROP_DOWN, Constants::LEFT);
    // The fallback -1 is no valid choice, so a key that was never written cannot pass for a stored
    // one.
    EXPECT_EQ(settings.GetInt(Constants::NAVIGATION_CONTROLS, -1), Constants::LEFT);
    EXPECT_EQ(settings.SaveCount(), 1);

    player.SetSlider(Names::MUSIC_VOLUME_SLIDER, 0.0f);
    // Volume 0 must be stored as a real value. The fallback of -1 tells it from a missing key.
    EXPECT_EQ(settings.GetFloat(Constants::MUSIC_VOLUME, -1.0f), 0.0f);
    EXPECT_EQ(settings.SaveCount(), 2);

    player.SelectOption(Names::CHASER_CHARACTER_DROP_DOWN, 2);
    player.SelectOption(Names::ESCAPER_CHARACTER_DROP_DOWN, 1);
    EXPECT_EQ(settings.GetInt(Constants::CHASER_CHARACTER_INDEX, -1), 2);
    EXPECT_EQ(settings.GetInt(Constants::ESCAPER_CHARACTER_INDEX, -1), 1);
    // The two character lists save separately, which takes the count from 2 to 4.
    EXPECT_EQ(settings.SaveCount(), 4);

    // Choosing "any" again is a change like any other.
    player.SelectOption(Names::CHASER_CHARACTER_DROP_DOWN, Constants::ANY_CHARACTER_INDEX);
    EXPECT_EQ(settings.GetInt(Constants::CHASER_CHARACTER_INDEX, -1), Constants::ANY_CHARACTER_INDEX);
    EXPECT_EQ(settings.SaveCount(), 5);
}

// Only a new value saves. The touch at the centre keeps 0.5, the first move saves, its repeat does
// not, the move to +310 saves again, and lifting the finger there adds nothing: 2 saves.
TEST(OptionsScreen, DraggingTheSliderSavesOncePerValue) {
    MenuTestSession session = OpenOptions();
    HeadlessSession& player = session.Session();
    const Vec2 center = player.ScreenCenterOf(Names::MUSIC_VOLUME_SLIDER);
    player.TouchScreen(TouchPhase::Began, center.x, center.y);  // the middle: 0.5, no change
    EXPECT_EQ(session.Settings().SaveCount(), 0);
    player.TouchScreen(TouchPhase::Moved, center.x + 155.0f, center.y);
    player.TouchScreen(TouchPhase::Moved, center.x + 155.0f, center.y);
    player.TouchScreen(TouchPhase::Moved, center.x + 310.0f, center.y);
    player.TouchScreen(TouchPhase::Ended, center.x + 310.0f, center.y);
    EXPECT_EQ(session.Settings().SaveCount(), 2);
    EXPECT_FLOAT_EQ(session.Settings().GetFloat(Constants::MUSIC_VOLUME), 1.0f);
}

TEST(OptionsScreen, TheBackKeyReturnsToTheMainMenuWithEveryChangeSaved) {
    MenuTestSession session = OpenOptions();
    session.Session().SelectOption(Names::ESCAPER_CHARACTER_DROP_DOWN, 3);
    // The key stays down for several frames after the scene has changed, which does no harm
    // because the empty main menu ignores it.
    session.Session().HoldKey(Key::Escape, 0.1);
    EXPECT_EQ(session.SceneName(), Constants::MAIN_MENU_SCENE);
    EXPECT_EQ(session.Settings().GetInt(Constants::ESCAPER_CHARACTER_INDEX), 3);
    // The one save comes from choosing the character. Leaving the screen adds none, so there is
    // nothing left to lose on the way out.
    EXPECT_EQ(session.Settings().SaveCount(), 1);
}

TEST(OptionsScreen, OnEveryScreenEachListOptionIsAFingertipTallOnTheScreenAndTakesATap) {
    // The 2532x1170 screen at 3 pixels per point is 844x390 points, the same as the second entry,
    // so it tests the density apart from the layout.
    const struct Screen {
        int width, height;
        float pixelsPerPoint;
    } screens[] = {{640, 360, 1.0f}, {844, 390, 1.0f}, {2532, 1170, 3.0f}, {1920, 1080, 1.0f}, {1024, 768, 1.0f}};
    const char* lists[] = {Names::NAVIGATION_CONTROLS_DROP_DOWN, Names::CHASER_CHARACTER_DROP_DOWN,
                           Names::ESCAPER_CHARACTER_DROP_DOWN};
    for (const Screen& screen : screens) {
        for (const char* list : lists) {
            MenuTestSession session = OpenOptions();
            HeadlessSession& player = session.Session();
            Engine& engine = session.GetEngine();
            engine.SetScreenSize(screen.width, screen.height);
            engine.GetCanvas().SetPixelsPerPoint(screen.pixelsPerPoint);
            // The scene opened with the session's own screen size, so a frame has to run before
            // the new size and density are measured.
            player.RunFrames(1);
            const Canvas& canvas = engine.GetCanvas();
            const auto& dropdown = session.Component<Dropdown>(list);
            for (int option = 0; option < static_cast<int>(dropdown.options.size()); ++option) {
                SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " + list +
                             " option " + std::to_string(option));
                // Choosing an option closes the list, so it is opened again for each one.
                player.Click(list);
                // Stops the test here if the list did not open, since the row measurements and the
                // tap below need an open list.
                ASSERT_TRUE(dropdown.IsExpanded());
                const CanvasRect row = canvas.OptionRect(dropdown, option);
                // Canvas units times the scale give pixels, and pixels divided by the density give
                // points: a row 90 pixels tall at density 3 measures 30 points. The 0.01 absorbs
                // rounding.
                EXPECT_GE(row.height * canvas.Scale() / screen.pixelsPerPoint, Canvas::MIN_TOUCH_POINTS - 0.01f);
                // Screen y grows upwards here, so the row's origin is its bottom left corner and
                // is checked against 0, the opposite corner against the screen size.
                const Vec2 bottomLeft = canvas.CanvasToScreen({row.x, row.y});
                const Vec2 topRight = canvas.CanvasToScreen({row.x + row.width, row.y + row.height});
                EXPECT_GE(bottomLeft.y, -0.01f);
                EXPECT_LE(topRight.y, static_cast<float>(screen.height) + 0.01f);
                EXPECT_GE(bottomLeft.x, -0.01f);
                EXPECT_LE(topRight.x, static_cast<float>(screen.width) + 0.01f);
                const Vec2 center = canvas.CanvasToScreen(row.Center());
                player.TouchScreen(TouchPhase::Began, center.x, center.y);
                player.TouchScreen(TouchPhase::Ended, center.x, center.y);
                // Tapping the row at the measured centre must pick that same option, which ties
                // OptionRect to the way touches are matched to rows.
                EXPECT_EQ(dropdown.Value(), option);
                EXPECT_FALSE(dropdown.IsExpanded());
            }
        }
    }
}

}  // namespace
}  // namespace cornered::testing
