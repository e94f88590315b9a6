/*
 * Checks widget layout and touch handling by driving a headless session as a player would. Each
 * test builds a small scene from AddWidget and AddCountingButton, sends touches by screen pixel or
 * by widget name, and then reads counters or lists filled by the widgets' callbacks. Layout is
 * given in canvas units while touches are in pixels, so tests that aim at a point inside a widget
 * multiply by the canvas scale. Several tests pass finger numbers to show that a widget follows
 * the finger that pressed it.
 */
#include "platform/widgets/widgets.h"

#include <gtest/gtest.h>

#include "platform/widgets/canvas.h"
#include "test_scene.h"

namespace cornered {
namespace {

using testing::LoadBuiltScene;
using testing::OptionsWithResources;

// Returns the object rather than the rectangle so that the caller can add the widget component to
// it. The pivot keeps its default unless the caller sets it. A parent makes the anchor relative to
// the parent's rectangle instead of the whole canvas.
SceneObject& AddWidget(Scene& scene, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                       SceneObject* parent = nullptr) {
    SceneObject& object = scene.CreateObject(name, parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchor = anchor;
    rect.anchoredPosition = position;
    rect.size = size;
    return object;
}

// Tallies the three button events separately, because a press can end in a release without a
// click. The callbacks of AddCountingButton hold a reference to it, so it must still exist
// whenever a touch is sent.
struct Counts {
    int pressed = 0;
    int released = 0;
    int clicked = 0;
};

// Puts a button of 200 by 100 canvas units at an offset from the centre of the screen or of its
// parent, and lets each callback count into the caller's counts. The returned reference belongs to
// the scene's object and ends with that scene.
Button& AddCountingButton(Scene& scene, const std::string& name, Vec2 position, Counts& counts,
                          SceneObject* parent = nullptr) {
    auto& button = AddWidget(scene, name, {0.5f, 0.5f}, position, {200, 100}, parent).AddComponent<Button>();
    button.onPressed.push_back([&counts] { ++counts.pressed; });
    button.onReleased.push_back([&counts] { ++counts.released; });
    button.onClick.push_back([&counts] { ++counts.clicked; });
    return button;
}

TEST(Widgets, RectanglesKeepTheirAnchorsOnEveryScreen) {
    struct Case {
        int width, height;
        float expectedCanvasWidth, expectedCanvasHeight;
    };
    // The expected sizes follow from a scale that is the smaller of width / 1920 and height /
    // 1080. For 2400 x 1080 that is 1, so the canvas grows to 2400 wide; for 1080 x 1080 it is
    // 0.5625, so the canvas becomes 1920 x 1920.
    const Case cases[] = {
        {1920, 1080, 1920, 1080}, {960, 540, 1920, 1080}, {2400, 1080, 2400, 1080}, {1080, 1080, 1920, 1920}};
    for (const Case& c : cases) {
        HeadlessOptions options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        HeadlessSession session(std::move(options));
        LoadBuiltScene(session, "Menu", [](Scene& scene) {
            // With its pivot in the middle, a 300 x 200 panel placed 150 left of and 100 above the
            // bottom right corner touches both the right and the bottom edge.
            SceneObject& panel = AddWidget(scene, "RightPanel", {1, 0}, {-150, 100}, {300, 200});
            panel.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
            // Anchor and pivot are both the top left corner, so the offset (10, -10) is the gap
            // between the panel's corner and the inner rectangle's corner.
            AddWidget(scene, "Inner", {0, 1}, {10, -10}, {50, 20}, &panel).GetComponent<RectTransform>()->pivot = {0,
                                                                                                                   1};
        });
        const Canvas& canvas = session.GetEngine().GetCanvas();
        EXPECT_FLOAT_EQ(canvas.Bounds().width, c.expectedCanvasWidth);
        EXPECT_FLOAT_EQ(canvas.Bounds().height, c.expectedCanvasHeight);
        const CanvasRect panel = canvas.RectOf(*session.CurrentScene().Find("RightPanel"));
        EXPECT_FLOAT_EQ(panel.x + panel.width, c.expectedCanvasWidth) << "anchored to the right edge";
        EXPECT_FLOAT_EQ(panel.y, 0.0f);
        const CanvasRect inner = canvas.RectOf(*session.CurrentScene().Find("Inner"));
        EXPECT_FLOAT_EQ(inner.x, panel.x + 10);
        EXPECT_FLOAT_EQ(inner.y + inner.height, panel.y + panel.height - 10);
        const Vec2 pixels = session.ScreenCenterOf("RightPanel");
        // The panel's centre is 150 canvas units from the right edge, which must be scaled to
        // pixels: on the 960-pixel screen the scale is 0.5, giving 960 - 75 = 885.
        EXPECT_NEAR(pixels.x, static_cast<float>(c.width) - 150 * canvas.Scale(), 0.01f);
    }
}

TEST(Widgets, AButtonClicksOnlyWhenPressedAndReleasedOverIt) {
    HeadlessSession session(OptionsWithResources());
    Counts play;
    LoadBuiltScene(session, "Menu", [&](Scene& scene) { AddCountingButton(scene, "PlayButton", {0, 0}, play); });

    session.Click("PlayButton");
    EXPECT_EQ(play.pressed, 1);
    EXPECT_EQ(play.released, 1);
    EXPECT_EQ(play.clicked, 1);

    const Vec2 center = session.ScreenCenterOf("PlayButton");
    session.TouchScreen(TouchPhase::Began, center.x, center.y);
    session.TouchScreen(TouchPhase::Moved, center.x + 400, center.y);
    session.TouchScreen(TouchPhase::Ended, center.x + 400, center.y);
    EXPECT_EQ(play.released, 2);
    EXPECT_EQ(play.clicked, 1) << "a finger that slides off does not click";

    // The finger is still over the button here, so the phase alone decides that there is no click.
    session.TouchScreen(TouchPhase::Began, center.x, center.y);
    session.TouchScreen(TouchPhase::Cancelled, center.x, center.y);
    EXPECT_EQ(play.clicked, 1) << "a cancelled touch does not click";

    session.HoldWidget("PlayButton", 1.0);
    // Four presses so far: the tap, the slide, the cancelled touch and the hold. Of these only the
    // tap and the hold ended in a click.
    EXPECT_EQ(play.pressed, 4);
    EXPECT_EQ(play.clicked, 2);
}

TEST(Widgets, AButtonWithAClickTravelLimitTakesASwipeAcrossItForNoClick) {
    struct Case {
        const char* label;
        float travelY;  // pixels from where the finger went down, all of it over the button
        float travelX;
        bool clicks;
    };
    // The limit is inclusive and applies in both directions: 20 pixels still click and 21 do not.
    // Sideways travel is not limited by it, so 80 pixels across the button click as usual.
    const Case cases[] = {
        {"up 20 px", 20.0f, 0.0f, true},     {"down 20 px", -20.0f, 0.0f, true},    {"up 21 px", 21.0f, 0.0f, false},
        {"down 40 px", -40.0f, 0.0f, false}, {"sideways 80 px", 0.0f, 80.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HeadlessSession session(OptionsWithResources());
        Counts play;
        LoadBuiltScene(session, "Menu", [&](Scene& scene) {
            AddCountingButton(scene, "PlayButton", {0, 0}, play).maxClickTravelY = 20.0f;
        });
        const Vec2 center = session.ScreenCenterOf("PlayButton");
        session.TouchScreen(TouchPhase::Began, center.x, center.y);
        session.TouchScreen(TouchPhase::Moved, center.x + c.travelX, center.y + c.travelY);
        session.TouchScreen(TouchPhase::Ended, center.x + c.travelX, center.y + c.travelY);
        // Press and release are reported even for a swipe; the travel limit withholds the click
        // alone.
        EXPECT_EQ(play.pressed, 1);
        EXPECT_EQ(play.released, 1);
        EXPECT_EQ(play.clicked, c.clicks ? 1 : 0);
    }
}

TEST(Widgets, CoveredOrDisabledButtonsIgnoreTouches) {
    HeadlessSession session(OptionsWithResources());
    Counts play, ok;
    Button* playButton = nullptr;
    SceneObject* dialog = nullptr;
    LoadBuiltScene(session, "Menu", [&](Scene& scene) {
        playButton = &AddCountingButton(scene, "PlayButton", {0, 0}, play);
        // Created after the play button and large enough to cover it. The OK button is a child of
        // the dialog, so it stays reachable and disappears together with it.
        dialog = &AddWidget(scene, "ConsentDialog", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
        dialog->AddComponent<Panel>();
        AddCountingButton(scene, "OkButton", {0, -300}, ok, dialog);
    });

    const Vec2 playCenter = session.ScreenCenterOf("PlayButton");
    session.TouchScreen(TouchPhase::Began, playCenter.x, playCenter.y);
    session.TouchScreen(TouchPhase::Ended, playCenter.x, playCenter.y);
    EXPECT_EQ(play.pressed, 0) << "the dialog's background lies over the button";
    session.Click("OkButton");
    EXPECT_EQ(ok.clicked, 1);

    // The dialog has to go first; otherwise it would still block the touch and the check of the
    // interactable flag would prove nothing.
    dialog->SetActive(false);
    playButton->interactable = false;
    session.Click("PlayButton");
    EXPECT_EQ(play.pressed, 0);
    playButton->interactable = true;
    session.Click("PlayButton");
    EXPECT_EQ(play.clicked, 1);
}

TEST(Widgets, NotifyingAndSilentSetters) {
    HeadlessSession session(OptionsWithResources());
    std::vector<float> volumes;
    std::vector<bool> paths;
    std::vector<int> layouts;
    LoadBuiltScene(session, "Options", [&](Scene& scene) {
        auto& slider = AddWidget(scene, "MusicVolumeSlider", {0.5f, 0.5f}, {0, 300}, {400, 40}).AddComponent<Slider>();
        slider.onValueChanged.push_back([&](float v) { volumes.push_back(v); });
        auto& toggle = AddWidget(scene, "PathToggle", {0.5f, 0.5f}, {0, 0}, {60, 60}).AddComponent<Toggle>();
        toggle.onValueChanged.push_back([&](bool on) { paths.push_back(on); });
        auto& dropdown =
            AddWidget(scene, "ControlsDropdown", {0.5f, 0.5f}, {0, -200}, {300, 60}).AddComponent<Dropdown>();
        dropdown.options = {"Split", "Right", "Left"};
        dropdown.onValueChanged.push_back([&](int v) { layouts.push_back(v); });
    });
    Scene& scene = session.CurrentScene();
    auto& slider = *scene.Find("MusicVolumeSlider")->GetComponent<Slider>();
    auto& toggle = *scene.Find("PathToggle")->GetComponent<Toggle>();
    auto& dropdown = *scene.Find("ControlsDropdown")->GetComponent<Dropdown>();

    // These silent values also set the stage for the checks below: the slider at 0.3, the toggle
    // on and the dropdown at 2, so that later calls are known to be a change or none.
    slider.SetValueWithoutNotify(0.3f);
    toggle.SetIsOnWithoutNotify(true);
    dropdown.SetValueWithoutNotify(2);
    EXPECT_TRUE(volumes.empty() && paths.empty() && layouts.empty());
    EXPECT_FLOAT_EQ(slider.Value(), 0.3f);

    slider.SetValue(0.3f);
    EXPECT_TRUE(volumes.empty()) << "setting the same value is no change";
    slider.SetValue(7.0f);
    EXPECT_EQ(volumes, std::vector<float>{1.0f}) << "values are clamped to the range";

    const Vec2 center = session.ScreenCenterOf("MusicVolumeSlider");
    const float scale = session.GetEngine().GetCanvas().Scale();
    // The slider is 400 units wide, so 200 left of its centre is the start of the range, 0, and
    // 100 right of it is (200 + 100) / 400 = 0.75. Together with the earlier 1.0 that makes three
    // notifications; lifting the finger at the same spot adds none.
    session.TouchScreen(TouchPhase::Began, center.x - 200 * scale, center.y);
    session.TouchScreen(TouchPhase::Moved, center.x + 100 * scale, center.y);
    session.TouchScreen(TouchPhase::Ended, center.x + 100 * scale, center.y);
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_FLOAT_EQ(volumes[1], 0.0f);
    EXPECT_FLOAT_EQ(volumes[2], 0.75f);

    // The toggle was switched on silently, so the first call is a real change and notifies, while
    // the second finds it off already.
    session.SetToggle("PathToggle", false);
    EXPECT_EQ(paths, std::vector<bool>{false});
    session.SetToggle("PathToggle", false);
    EXPECT_EQ(paths.size(), 1u);

    session.SelectOption("ControlsDropdown", 1);
    EXPECT_EQ(layouts, std::vector<int>{1});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.SelectedText(), "Right");
}

TEST(Widgets, AnOpenDropdownListLiesOverOtherWidgets) {
    HeadlessSession session(OptionsWithResources());
    Counts below;
    LoadBuiltScene(session, "Options", [&](Scene& scene) {
        auto& dropdown = AddWidget(scene, "ControlsDropdown", {0.5f, 0.5f}, {0, 0}, {300, 60}).AddComponent<Dropdown>();
        dropdown.options = {"Split", "Right", "Left"};
        // Its centre lies 60 units below the dropdown's centre, where the first option row appears
        // once the list is open.
        AddCountingButton(scene, "BackButton", {0, -60}, below);
    });
    session.Click("ControlsDropdown");
    auto& dropdown = *session.CurrentScene().Find("ControlsDropdown")->GetComponent<Dropdown>();
    ASSERT_TRUE(dropdown.IsExpanded());
    session.Click("BackButton");
    EXPECT_EQ(below.pressed, 0) << "the first option row covers the button";
    // The tap went to the first row, which selects option 0 and closes the list; the value was 0
    // before, so it stays the same.
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_FALSE(dropdown.IsExpanded());
}

TEST(Widgets, AFingerHoldsItsButtonWhileAnotherTapsAnotherWidget) {
    HeadlessSession session(OptionsWithResources());
    Counts held, tapped;
    Button* heldButton = nullptr;
    LoadBuiltScene(session, "Menu", [&](Scene& scene) {
        heldButton = &AddCountingButton(scene, "RightButton", {-400, 0}, held);
        AddCountingButton(scene, "SpeedUpButton", {400, 0}, tapped);
    });

    // The last argument is the finger. Finger 1 stays down on one button while finger 2 taps the
    // other twice.
    session.Press("RightButton", 1);
    session.Click("SpeedUpButton", 2);
    session.Click("SpeedUpButton", 2);
    EXPECT_EQ(tapped.clicked, 2);
    EXPECT_EQ(held.pressed, 1);
    EXPECT_EQ(held.released, 0) << "the other finger's taps leave the held button alone";
    EXPECT_TRUE(heldButton->IsPressed());

    session.Release("RightButton", 1);
    EXPECT_EQ(held.released, 1);
    EXPECT_EQ(held.clicked, 1);
}

TEST(Widgets, AFingerDragsASliderWhileAnotherHoldsAButton) {
    HeadlessSession session(OptionsWithResources());
    Counts held;
    Slider* slider = nullptr;
    LoadBuiltScene(session, "Menu", [&](Scene& scene) {
        slider = &AddWidget(scene, "CameraSlider", {0.5f, 0.5f}, {0, 300}, {400, 40}).AddComponent<Slider>();
        AddCountingButton(scene, "RightButton", {0, -300}, held);
    });
    const Vec2 center = session.ScreenCenterOf("CameraSlider");
    const float scale = session.GetEngine().GetCanvas().Scale();

    // Finger 1 takes hold of the slider at its left end before finger 2 presses the button, so the
    // move that follows must still reach the slider.
    session.TouchScreen(TouchPhase::Began, center.x - 200 * scale, center.y, 1);
    session.Press("RightButton", 2);
    session.TouchScreen(TouchPhase::Moved, center.x + 100 * scale, center.y, 1);
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_TRUE(slider->IsDragged());
    EXPECT_EQ(held.pressed, 1);

    session.TouchScreen(TouchPhase::Ended, center.x + 100 * scale, center.y, 1);
    EXPECT_FALSE(slider->IsDragged());
    // Lifting the slider's finger must not end the press that belongs to finger 2.
    EXPECT_EQ(held.released, 0);
    session.Release("RightButton", 2);
    EXPECT_EQ(held.clicked, 1);
}

TEST(Widgets, AFingerThatSlidesOffAHeldButtonLetsGoOfIt) {
    HeadlessSession session(OptionsWithResources());
    Counts play;
    Button* button = nullptr;
    LoadBuiltScene(session, "Menu", [&](Scene& scene) {
        button = &AddCountingButton(scene, "PlayButton", {0, 0}, play);
    });
    const Vec2 center = session.ScreenCenterOf("PlayButton");

    session.TouchScreen(TouchPhase::Began, center.x, center.y);
    session.TouchScreen(TouchPhase::Moved, center.x + 400, center.y);
    EXPECT_EQ(play.released, 1) << "released as the finger leaves, not when it lifts";
    EXPECT_FALSE(button->IsPressed());
    // The finger returns and lifts over the button, which would be a click if the press had
    // survived the slide.
    session.TouchScreen(TouchPhase::Moved, center.x, center.y);
    session.TouchScreen(TouchPhase::Ended, center.x, center.y);
    EXPECT_EQ(play.pressed, 1) << "coming back over the button does not press it again";
    EXPECT_EQ(play.released, 1);
    EXPECT_EQ(play.clicked, 0);
}

// A button belongs to the finger that pressed it: another finger on it neither presses it a
// second time nor takes it over when the first finger leaves.
TEST(Widgets, ASecondFingerOnAHeldButtonDoesNothing) {
    HeadlessSession session(OptionsWithResources());
    Counts right;
    Button* button = nullptr;
    LoadBuiltScene(session, "Menu", [&](Scene& scene) {
        button = &AddCountingButton(scene, "RightButton", {0, 0}, right);
    });
    const Vec2 center = session.ScreenCenterOf("RightButton");

    session.Press("RightButton", 1);
    // A full tap by finger 2 on a button that finger 1 holds adds no press, and its lifting does
    // not release the button either.
    session.Click("RightButton", 2);
    EXPECT_EQ(right.pressed, 1);
    EXPECT_EQ(right.released, 0);
    EXPECT_TRUE(button->IsPressed());

    session.Press("RightButton", 2);
    // Finger 1 leaves while finger 2 is still down on the button. The press ends with its owner,
    // so the two lifts that follow find nothing to release or click.
    session.TouchScreen(TouchPhase::Moved, center.x + 400, center.y, 1);
    EXPECT_EQ(right.released, 1);
    EXPECT_FALSE(button->IsPressed()) << "the finger still on it does not take it over";
    session.Release("RightButton", 2);
    session.TouchScreen(TouchPhase::Ended, center.x + 400, center.y, 1);
    EXPECT_EQ(right.pressed, 1);
    EXPECT_EQ(right.released, 1);
    EXPECT_EQ(right.clicked, 0);
}

TEST(Widgets, FingersDownWhenASceneLoadsPressNothingInTheNewScene) {
    HeadlessSession session(OptionsWithResources());
    Counts menu, options;
    LoadBuiltScene(session, "Menu", [&](Scene& scene) { AddCountingButton(scene, "PlayButton", {0, 0}, menu); });
    // Both fingers go down in the old scene and are still down when the next one loads. Its button
    // sits at the same place, so their later events do fall on a widget.
    session.Press("PlayButton", 1);
    session.Press("PlayButton", 2);
    LoadBuiltScene(session, "Options", [&](Scene& scene) { AddCountingButton(scene, "BackButton", {0, 0}, options); });
    const Vec2 center = session.ScreenCenterOf("BackButton");

    session.TouchScreen(TouchPhase::Moved, center.x + 400, center.y, 1);
    session.TouchScreen(TouchPhase::Ended, center.x, center.y, 2);
    session.TouchScreen(TouchPhase::Ended, center.x, center.y, 1);
    EXPECT_EQ(options.pressed + options.released + options.clicked, 0);
    EXPECT_EQ(menu.released, 0) << "the old scene's button is gone with its scene";

    // Once lifted, finger 2 is an ordinary finger again and can click in the new scene.
    session.Click("BackButton", 2);
    EXPECT_EQ(options.clicked, 1);
}

}  // namespace
}  // namespace cornered
