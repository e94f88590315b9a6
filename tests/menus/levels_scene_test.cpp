// The level selection as a player meets it: swiping and scrolling through the levels, the
// label colours, the level button over the selected label, starting a level and going back.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "board/constants.h"
#include "menus/levels_scene_manger_script.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/widgets.h"
#include "scenes/menu_scene_names.h"
#include "tests/menus/menu_test_session.h"

namespace cornered::testing {
namespace {

using Names = MenuSceneNames;

// Plays the level selection with touches, wheel turns, clicks and the back key, then checks the
// selected level, the camera, the labels, the button and the scene that is open afterwards. The
// fixture stores the progress and the selected level before the scene opens, as the scene takes
// its starting state from them. Chase scenes and the main menu are registered empty, so a start or
// a return shows simply as a change of scene name. Opening again replaces the session, which lets
// one test go through many stored states.
constexpr float LEVEL_1_CAMERA_Z = -45.0f;  // where the scene puts the camera for level 1

std::string LabelName(int32_t level) { return Names::LEVEL_LABEL_PREFIX + std::to_string(level); }

class LevelsScene : public ::testing::Test {
protected:
    // Leaving out the selected level keeps its key unset, which is how the settings look before a
    // level was ever started.
    void Open(int32_t maxUnlockedLevel, std::optional<int32_t> selectedLevel) {
        MenuSessionOptions options;
        options.storedSettings = [=](SettingsStore& settings) {
            settings.SetInt(Constants::MAX_UNLOCKED_LEVEL, maxUnlockedLevel);
            if (selectedLevel) settings.SetInt(Constants::SELECTED_LEVEL, *selectedLevel);
        };
        session.emplace(std::move(options));
        // A scene is registered for each level up to the last, so that the button can load
        // whichever level a test has selected.
        for (int32_t level = 1; level <= Constants::MAX_LEVEL; ++level) {
            session->Register(Constants::CHASE_SCENE + std::to_string(level), [](Scene&) {});
        }
        session->Register(Constants::MAIN_MENU_SCENE, [](Scene&) {});
        session->Open(Constants::LEVELS_SCENE);
    }

    HeadlessSession& Player() { return session->Session(); }
    // Asks the script and not the settings: browsing changes the script's level, while the stored
    // one stays as it was until a level is started.
    int32_t SelectedLevel() {
        return session->Component<LevelsSceneMangerScript>(Names::LEVELS_MANAGER).SelectedLevel();
    }
    float CameraZ() { return session->Object(Names::MAIN_CAMERA).Position().z; }
    bool ButtonShown() { return session->IsActive(Names::LEVEL_BUTTON); }
    // How many labels, from level 1 on, are drawn in the unlocked colours.
    int32_t YellowLabels() {
        const ColorGradient yellow = *session->GetEngine().Resources().LoadGradientPreset("YellowGradient");
        int32_t count = 0;
        for (int32_t level = 1; level <= Constants::MAX_LEVEL; ++level) {
            // Compares just the red of the top and the green of the bottom, so the yellow and grey
            // presets have to differ in one of these to be told apart.
            const ColorGradient& shown = session->Component<TextLabel3D>(LabelName(level)).gradient;
            if (shown.top.r == yellow.top.r && shown.bottom.g == yellow.bottom.g) ++count;
        }
        return count;
    }

    float Opacity(int32_t level) { return session->Component<TextLabel3D>(LabelName(level)).opacity; }
    std::vector<float> Opacities() {
        std::vector<float> opacities;
        // Index 0 holds level 1, so a level's opacity sits at level - 1.
        for (int32_t level = 1; level <= Constants::MAX_LEVEL; ++level) opacities.push_back(Opacity(level));
        return opacities;
    }
    // The levels whose labels carry the padlock, in order.
    std::vector<int32_t> PadlockedLevels() {
        std::vector<int32_t> levels;
        for (int32_t level = 1; level <= Constants::MAX_LEVEL; ++level) {
            const std::string& image = session->Component<TextLabel3D>(LabelName(level)).image;
            if (!image.empty()) {
                // A label with some other image fails here but still counts as padlocked, so the
                // list shows which level it was.
                EXPECT_EQ(image, "Padlock");
                levels.push_back(level);
            }
        }
        return levels;
    }
    // The selected level's label in full, the next one readable, the ones after it not drawn.
    void ExpectFadedBehind(int32_t selected) {
        // For level 5 this means 5 at full opacity, 6 between 0.6 and 0.9, and 7 to 15 at zero.
        // Level 15 has nothing behind it and level 14 just one label. Labels in front of the
        // selected one are not looked at.
        SCOPED_TRACE("level " + std::to_string(selected) + " in view");
        EXPECT_EQ(Opacity(selected), 1.0f);
        if (selected + 1 <= Constants::MAX_LEVEL) {
            EXPECT_GE(Opacity(selected + 1), 0.6f) << "the next level reads";
            EXPECT_LE(Opacity(selected + 1), 0.9f) << "and stands back";
        }
        for (int32_t level = selected + 2; level <= Constants::MAX_LEVEL; ++level) {
            EXPECT_EQ(Opacity(level), 0.0f) << "level " << level << " is gone";
        }
    }

    // A finger that goes down at one height and comes up at another, frames apart.
    void Swipe(float fromY, float toY, TouchPhase end = TouchPhase::Ended) {
        // Screen heights grow upwards from the bottom, so a finger moving down ends at a smaller
        // y, and that leads to the next level. The end phase can be changed to Cancelled to send
        // the same movement as a broken-off touch.
        Player().TouchScreen(TouchPhase::Began, 300.0f, fromY);
        Player().TouchScreen(TouchPhase::Moved, 300.0f, (fromY + toY) * 0.5f);
        Player().TouchScreen(end, 300.0f, toY);
    }

    // The level button's centre lies on the selected label's screen projection.
    void ExpectButtonOverLabel(int32_t level) {
        // Reaches the same screen point in two ways, the label through the camera and the button
        // through the canvas, and compares them in pixels. A button that stayed behind when the
        // camera moved would show up here.
        const Camera& camera = session->Component<Camera>(Names::MAIN_CAMERA);
        const Vec3 label = camera.WorldToScreenPoint(session->Object(LabelName(level)).Position());
        const Canvas& canvas = session->GetEngine().GetCanvas();
        const Vec2 center = canvas.CanvasToScreen(canvas.RectOf(session->Object(Names::LEVEL_BUTTON)).Center());
        EXPECT_NEAR(center.x, label.x, 0.01f);
        EXPECT_NEAR(center.y, label.y, 0.01f);
    }

    std::optional<MenuTestSession> session;
};

// The limit is strict: 500 to 480 is 20 pixels and does nothing, 500 to 479 is 21 and moves on. A
// swipe of 300 pixels still moves a single level.
TEST_F(LevelsScene, AVerticalSwipeOfMoreThanTwentyPixelsChangesTheLevel) {
    struct Case {
        const char* label;
        float fromY;
        float toY;
        int32_t level;
    };
    const Case cases[] = {
        {"down 20 px", 500.0f, 480.0f, 5}, {"down 21 px", 500.0f, 479.0f, 6},  {"up 20 px", 500.0f, 520.0f, 5},
        {"up 21 px", 500.0f, 521.0f, 4},   {"down 300 px", 700.0f, 400.0f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Open(15, 5);
        Swipe(c.fromY, c.toY);
        EXPECT_EQ(SelectedLevel(), c.level);
        // The views of neighbouring levels lie 100 units apart, so level 6 puts the camera at -45
        // + 500 = 455.
        EXPECT_FLOAT_EQ(CameraZ(), LEVEL_1_CAMERA_Z + static_cast<float>(c.level - 1) * 100.0f);
        ExpectButtonOverLabel(c.level);
    }
}

// The same touch can be a swipe or a press of the button, and just its vertical travel decides:
// over 20 pixels it browses and must not start a level as well. Sideways travel does not count,
// however long.
TEST_F(LevelsScene, ASwipeOverTheLevelButtonBrowsesOnlyATapOnItStartsTheLevel) {
    struct Case {
        const char* label;
        Vec2 travel;  // pixels from where the finger went down, over the button's centre
        std::string scene;
        int32_t level;
    };
    const std::string levels = Constants::LEVELS_SCENE;
    const Case cases[] = {
        {"down 21 px", {0.0f, -21.0f}, levels, 6},
        {"up 21 px", {0.0f, 21.0f}, levels, 4},
        {"down 100 px", {0.0f, -100.0f}, levels, 6},
        {"down 20 px: a tap", {0.0f, -20.0f}, "ChaseScene_Level5", 5},
        {"up 20 px: a tap", {0.0f, 20.0f}, "ChaseScene_Level5", 5},
        {"sideways 200 px: a tap", {200.0f, 0.0f}, "ChaseScene_Level5", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Open(15, 5);
        const Vec2 center = Player().ScreenCenterOf(Names::LEVEL_BUTTON);
        // Starts half the travel before the centre, so the finger crosses the middle of the
        // button. For 21 pixels down it runs from 10.5 above the centre to 10.5 below, staying as
        // near to the button as it can.
        const Vec2 from{center.x - c.travel.x * 0.5f, center.y - c.travel.y * 0.5f};
        Player().TouchScreen(TouchPhase::Began, from.x, from.y);
        Player().TouchScreen(TouchPhase::Moved, center.x, center.y);
        Player().TouchScreen(TouchPhase::Ended, from.x + c.travel.x, from.y + c.travel.y);
        EXPECT_EQ(session->SceneName(), c.scene);
        EXPECT_EQ(session->Settings().GetInt(Constants::SELECTED_LEVEL), 5) << "only a start stores the level";
        // The script can be asked for its level just while its scene is open; after a tap the
        // empty chase scene is there instead.
        if (session->SceneName() == levels) {
            EXPECT_EQ(SelectedLevel(), c.level);
        }
    }
}

// Both movements cover 400 pixels, far over the limit, so it is the cancelled phase that keeps the
// level. Both directions are tried.
TEST_F(LevelsScene, ACancelledTouchNeverSwipes) {
    Open(15, 5);
    Swipe(700.0f, 300.0f, TouchPhase::Cancelled);
    Swipe(300.0f, 700.0f, TouchPhase::Cancelled);
    EXPECT_EQ(SelectedLevel(), 5);
}

// With no Began before it the start of the touch is still (0, 0), so ending at y = 30 counts as 30
// pixels upwards, which is over 20 and goes back one level.
TEST_F(LevelsScene, ATouchThatEndsWithoutBeginningMeasuresFromTheBottomOfTheScreen) {
    Open(15, 5);
    Player().TouchScreen(TouchPhase::Ended, 300.0f, 30.0f);
    EXPECT_EQ(SelectedLevel(), 4) << "30 px above (0, 0) is a swipe up";
}

// Just the sign of the wheel counts, not its size: 0.1 moves one level on and -3 moves one level
// back.
TEST_F(LevelsScene, TheWheelMovesOneLevelPerFrameAndStopsAtTheEnds) {
    Open(15, 1);
    Player().Scroll(-1.0f);
    EXPECT_EQ(SelectedLevel(), 1) << "nothing before level 1";
    for (int i = 0; i < 3; ++i) Player().Scroll(0.1f);
    EXPECT_EQ(SelectedLevel(), 4);
    Player().Scroll(-3.0f);
    EXPECT_EQ(SelectedLevel(), 3);
    // Twelve turns would reach level 15 from level 3; the other eight show that the selection
    // stays there.
    for (int i = 0; i < 20; ++i) Player().Scroll(1.0f);
    EXPECT_EQ(SelectedLevel(), 15);
    EXPECT_FLOAT_EQ(CameraZ(), LEVEL_1_CAMERA_Z + 1400.0f);
    Player().RunFrames(3);
    EXPECT_EQ(SelectedLevel(), 15) << "no wheel, no change";
}

TEST_F(LevelsScene, InAFrameWithBothTheWheelAndAnEndingSwipeOnlyTheWheelCounts) {
    Open(15, 5);
    Player().TouchScreen(TouchPhase::Began, 300.0f, 700.0f);
    Engine& engine = session->GetEngine();
    // Fed into the input directly, because the touch and the wheel have to arrive in the same
    // frame. The swipe from 700 to 100 alone would lead to level 6, the wheel alone leads to 4.
    engine.GetInput().BeginFrame({}, {{0, TouchPhase::Ended, 300.0f, 100.0f}}, -1.0f);
    engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(SelectedLevel(), 4) << "the wheel went back; the swipe down would have gone on";
}

// The stored level must already show in the opening view, before there is any input: level 5 puts
// the camera at -45 + 400 = 355.
TEST_F(LevelsScene, StartsAtTheStoredLevelWithTheButtonOverItsLabel) {
    Open(15, 5);
    EXPECT_FLOAT_EQ(CameraZ(), LEVEL_1_CAMERA_Z + 400.0f);
    ExpectButtonOverLabel(5);
    EXPECT_TRUE(ButtonShown());
}

// Locked levels can be looked at but not started: the selection moves on to level 4, while the
// button disappears and returns with level 3.
TEST_F(LevelsScene, UnlockedLabelsAreYellowAndOnlyUnlockedLevelsCanBeStarted) {
    Open(3, 3);
    const ResourceLoader& resources = session->GetEngine().Resources();
    const ColorGradient yellow = *resources.LoadGradientPreset("YellowGradient");
    const ColorGradient grey = *resources.LoadGradientPreset("GreyGradient");
    for (int32_t level = 1; level <= Constants::MAX_LEVEL; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const ColorGradient& expected = level <= 3 ? yellow : grey;
        const ColorGradient& shown = session->Component<TextLabel3D>(LabelName(level)).gradient;
        EXPECT_EQ(shown.top.r, expected.top.r);
        EXPECT_EQ(shown.bottom.g, expected.bottom.g);
        EXPECT_EQ(session->Component<TextLabel3D>(LabelName(level)).text, "Level " + std::to_string(level));
    }
    EXPECT_TRUE(ButtonShown());
    Swipe(600.0f, 400.0f);
    EXPECT_EQ(SelectedLevel(), 4);
    EXPECT_FALSE(ButtonShown()) << "level 4 is locked";
    Swipe(400.0f, 600.0f);
    EXPECT_TRUE(ButtonShown());
}

// The padlocks run from the first locked level to the last level. Zero unlocked levels still leave
// level 1 open, so they start at 2, and progress of 40 leaves none.
TEST_F(LevelsScene, OnlyLockedLevelsCarryAPadlock) {
    struct Case {
        const char* label;
        int32_t maxUnlockedLevel;
        int32_t firstPadlocked;  // 16: none
    };
    // Level 1 is always open.
    const Case cases[] = {
        {"three unlocked", 3, 4},     {"one more unlocked after a win", 4, 5},
        {"all but the last", 14, 15}, {"all", 15, 16},
        {"none unlocked", 0, 2},      {"progress past the last", 40, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedLogCapture log;
        Open(c.maxUnlockedLevel, 1);
        std::vector<int32_t> expected;
        // Starting from 16 the loop does not run, so the expected list is empty when everything is
        // unlocked.
        for (int32_t level = c.firstPadlocked; level <= Constants::MAX_LEVEL; ++level) expected.push_back(level);
        EXPECT_EQ(PadlockedLevels(), expected);
        // Moves the view to level 2, since a change of selection updates the labels and must not
        // touch the padlocks.
        Swipe(600.0f, 400.0f);
        EXPECT_EQ(PadlockedLevels(), expected) << "browsing keeps them";
    }
}

TEST_F(LevelsScene, TheLabelsBehindTheSelectedOneFadeOutWithinTwoLevels) {
    // Levels 14 and 15 are included because they have one label and no label behind them.
    for (const int32_t selected : {1, 5, 8, 14, 15}) {
        Open(15, selected);
        ExpectFadedBehind(selected);
    }
}

// The stored level 5 is locked, as progress ends at 3, so this also shows that the fade depends on
// the view and not on what is unlocked.
TEST_F(LevelsScene, TheFadeMovesWithTheSelectionWhenASwipeOrTheWheelEnds) {
    Open(3, 5);
    const std::vector<float> atLevel5 = Opacities();
    Player().TouchScreen(TouchPhase::Began, 300.0f, 600.0f);
    Player().TouchScreen(TouchPhase::Moved, 300.0f, 500.0f);
    // The finger has already travelled 100 pixels here, five times the limit, yet a swipe counts
    // when the finger lifts.
    EXPECT_EQ(Opacities(), atLevel5) << "a finger still down has not swiped";
    Player().TouchScreen(TouchPhase::Ended, 300.0f, 400.0f);
    EXPECT_EQ(SelectedLevel(), 6);
    ExpectFadedBehind(6);
    Swipe(400.0f, 600.0f);
    // Exact equality is fair, because the camera is back at the same place and the fade follows
    // from that place.
    EXPECT_EQ(Opacities(), atLevel5) << "back where it was";
    Player().Scroll(1.0f);
    Player().Scroll(1.0f);
    ExpectFadedBehind(7);
}

// Moves the camera without touching the selection, to show that the opacities come from the
// camera's position and change gradually.
TEST_F(LevelsScene, TheFadeFollowsWhereTheCameraStandsSoAGlideFadesSmoothly) {
    Open(15, 6);
    // Copied as plain numbers, because the next Open replaces the session these labels belong to.
    const std::vector<float> atLevel6 = Opacities();
    Open(15, 5);
    // The camera carried from level 5's view to level 6's in small steps, as a glide would.
    std::vector<float> before = Opacities();
    SceneObject& camera = session->Object(Names::MAIN_CAMERA);
    // Twenty steps of 5 units make 100, the distance between two levels' views. Level 7's label
    // has to rise from 0 to at least 0.6 on the way, about 0.03 a step on average, so a limit of
    // 0.1 leaves room for an uneven curve but not for a jump.
    for (int step = 1; step <= 20; ++step) {
        camera.SetPosition(camera.Position() + Vec3{0.0f, 0.0f, 5.0f});
        Player().RunFrames(1);
        const std::vector<float> now = Opacities();
        for (size_t i = 0; i < now.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i + 1) + ", step " + std::to_string(step));
            EXPECT_GE(now[i], before[i]) << "coming nearer never fades a label";
            EXPECT_LE(now[i] - before[i], 0.1f) << "no jump";
        }
        before = now;
    }
    // The selection is still 5 although the view is level 6's, so the fade cannot have come from
    // the selection.
    EXPECT_EQ(SelectedLevel(), 5);
    for (size_t i = 0; i < atLevel6.size(); ++i) {
        EXPECT_NEAR(before[i], atLevel6[i], 1e-5f) << "level " << i + 1 << " as at level 6's view";
    }
}

TEST_F(LevelsScene, TheButtonStoresAndStartsTheSelectedLevel) {
    Open(8, 2);
    Player().Scroll(1.0f);
    Player().Scroll(1.0f);
    // Taken after the two wheel turns, so the count below covers the click alone: starting a level
    // saves the settings once.
    const int savesBefore = session->Settings().SaveCount();
    Player().Click(Names::LEVEL_BUTTON);
    EXPECT_EQ(session->SceneName(), "ChaseScene_Level4");
    EXPECT_EQ(session->Settings().GetInt(Constants::SELECTED_LEVEL), 4);
    EXPECT_EQ(session->Settings().SaveCount(), savesBefore + 1);
}

TEST_F(LevelsScene, TheBackKeyReturnsToTheMainMenuEvenInAFrameThatChangedTheLevel) {
    Open(15, 5);
    // Escape is held while the wheel turns, so a level change and the back key come together, and
    // leaving the scene must win.
    Player().SetKey(Key::Escape, true);
    Player().Scroll(1.0f);
    EXPECT_EQ(session->SceneName(), Constants::MAIN_MENU_SCENE);
}

// The two stored values are repaired differently. A selected level outside 1 to 15 falls back to
// 1, so 99 does not become 15, while progress is brought to the nearest end, so 40 counts as 15
// and -3 as 1. A selected level that is in range but locked is kept and shown without the button.
TEST_F(LevelsScene, ASelectedLevelEditedByHandReadsAsLevelOneAndProgressIsClamped) {
    struct Case {
        const char* label;
        int32_t maxUnlockedLevel;
        std::optional<int32_t> selectedLevel;
        int32_t shownLevel;
        bool buttonShown;
        int32_t yellowLabels;
    };
    const Case cases[] = {
        {"no selected level", 1, std::nullopt, 1, true, 1},
        {"selected level 0", 1, 0, 1, true, 1},
        {"selected level past the last", 15, 99, 1, true, 15},
        {"negative selected level", 15, -1, 1, true, 15},
        {"a locked selected level", 3, 7, 7, false, 3},
        // Progress past the last level unlocks every level; below the first, level 1.
        {"unlocked level past the last", 40, 9, 9, true, 15},
        {"negative unlocked level", -3, 2, 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedLogCapture log;
        Open(c.maxUnlockedLevel, c.selectedLevel);
        EXPECT_EQ(SelectedLevel(), c.shownLevel);
        // Level 9, for example, puts the camera at -45 + 800 = 755, and a level that fell back to
        // 1 leaves it at -45.
        EXPECT_FLOAT_EQ(CameraZ(), LEVEL_1_CAMERA_Z + static_cast<float>(c.shownLevel - 1) * 100.0f);
        ExpectButtonOverLabel(c.shownLevel);
        EXPECT_EQ(ButtonShown(), c.buttonShown);
        EXPECT_EQ(YellowLabels(), c.yellowLabels);
    }
}

}  // namespace
}  // namespace cornered::testing
