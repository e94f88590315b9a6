// Where a finger hits: touch areas of at least 48 points round small widgets, the d-pad's
// areas without dead gaps, a thumb drifting off and sliding across the pad, and the canvas
// inside the screen's safe area. The screen is a phone's: 1920 x 1080 pixels at 3 pixels a
// point, so 360 points tall and one point three canvas units.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/widgets/canvas.h"
#include "platform/widgets/widgets.h"
#include "test_scene.h"

namespace cornered {
namespace {

using testing::LoadBuiltScene;
using testing::OptionsWithResources;

constexpr float PIXELS_PER_POINT = 3.0f;

SceneObject& AddWidget(Scene& scene, const std::string& name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& object = scene.CreateObject(name, parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.size = size;
    return object;
}

// Press, release and click of every button, in order: "Left+", "Left-", "Left!".
using Events = std::vector<std::string>;

Button& AddButton(Scene& scene, const std::string& name, Vec2 position, Vec2 size, Events& events,
                  SceneObject* parent = nullptr) {
    auto& button = AddWidget(scene, name, position, size, parent).AddComponent<Button>();
    button.onPressed.push_back([&events, name] { events.push_back(name + "+"); });
    button.onReleased.push_back([&events, name] { events.push_back(name + "-"); });
    button.onClick.push_back([&events, name] { events.push_back(name + "!"); });
    return button;
}

// A d-pad of buttons 110 units (37 points) wide, as the chase's: left, right and down round
// up, centres 125 units apart on each axis.
SceneObject& AddPad(Scene& scene, const std::string& prefix, Vec2 position, Events& events) {
    SceneObject& pad = AddWidget(scene, prefix + "Pad", position, {420, 420});
    pad.AddComponent<ButtonPad>();
    const Vec2 size{110, 110};
    AddButton(scene, prefix + "Left", {-125, -75}, size, events, &pad);
    AddButton(scene, prefix + "Right", {125, -75}, size, events, &pad);
    AddButton(scene, prefix + "Down", {0, -200}, size, events, &pad);
    AddButton(scene, prefix + "Up", {0, 50}, size, events, &pad);
    return pad;
}

class Phone {
public:
    explicit Phone(const std::function<void(Scene&)>& build) : session(OptionsWithResources()) {
        session.GetEngine().GetCanvas().SetPixelsPerPoint(PIXELS_PER_POINT);
        LoadBuiltScene(session, "Screen", build);
    }

    // A point `dx`, `dy` points from the widget's centre, in pixels.
    Vec2 Beside(const std::string& name, float dx, float dy) {
        const Vec2 center = session.ScreenCenterOf(name);
        return {center.x + dx * PIXELS_PER_POINT, center.y + dy * PIXELS_PER_POINT};
    }
    void Down(Vec2 at, int finger = 0) { session.TouchScreen(TouchPhase::Began, at.x, at.y, finger); }
    void Move(Vec2 at, int finger = 0) { session.TouchScreen(TouchPhase::Moved, at.x, at.y, finger); }
    void Up(Vec2 at, int finger = 0) { session.TouchScreen(TouchPhase::Ended, at.x, at.y, finger); }
    void Tap(Vec2 at) {
        Down(at);
        Up(at);
    }
    Scene& CurrentScene() { return session.CurrentScene(); }

    HeadlessSession session;
};

TEST(TouchAreas, SmallWidgetsAnswerWithin48PointsRoundTheirCentre) {
    // Drawn sizes of the chase's aids on this screen: a 33-point button, a 23-point switch and
    // a slider 13 points tall.
    const struct {
        const char* name;
        float dx, dy;  // points from the widget's centre
        bool hits;
    } cases[] = {
        {"Aid", 22, 0, true},      {"Aid", 0, -22, true},    {"Aid", 23.5f, 23.5f, true}, {"Aid", 25, 0, false},
        {"Switch", 22, 0, true},   {"Switch", 0, 23, true},  {"Switch", 0, 25, false},    {"Slider", -60, 22, true},
        {"Slider", 60, -22, true}, {"Slider", 0, 25, false}, {"Wide", 150, 22, true},     {"Wide", 170, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
        Events events;
        std::vector<float> values;
        Phone phone([&](Scene& scene) {
            AddButton(scene, "Aid", {-600, 300}, {100, 100}, events);
            AddButton(scene, "Switch", {-300, 300}, {70, 70}, events);
            // Wider than 48 points: only its height grows.
            AddButton(scene, "Wide", {300, 300}, {960, 40}, events);
            auto& slider = AddWidget(scene, "Slider", {0, -300}, {500, 40}).AddComponent<Slider>();
            slider.onValueChanged.push_back([&values](float value) { values.push_back(value); });
        });
        phone.Tap(phone.Beside(c.name, c.dx, c.dy));
        const bool slider = std::string(c.name) == "Slider";
        const bool hit =
            slider ? !values.empty()
                   : events == Events{std::string(c.name) + "+", std::string(c.name) + "-", std::string(c.name) + "!"};
        EXPECT_EQ(hit, c.hits);
        if (!c.hits) {
            EXPECT_TRUE(events.empty() && values.empty());
        }
        // The slider takes the finger's place along its track.
        if (slider && hit) {
            EXPECT_FLOAT_EQ(values.back(), 0.5f + c.dx * PIXELS_PER_POINT / 500.0f);
        }
    }
}

TEST(TouchAreas, OverlappingAreasGoToTheShapeUnderTheFingerOrTheNearestOne) {
    Events events;
    SceneObject* dialog = nullptr;
    Phone phone([&](Scene& scene) {
        // 10 points apart: their touch areas overlap.
        AddButton(scene, "A", {-65, 300}, {100, 100}, events);
        AddButton(scene, "B", {65, 300}, {100, 100}, events);
        // A button beside where a dialog's box will lie, and the dialog over it with its
        // own small button near its edge.
        AddButton(scene, "Below", {0, -200}, {100, 100}, events);
        dialog = &AddWidget(scene, "Dialog", {0, -460}, {600, 400});
        dialog->AddComponent<Panel>();
        AddButton(scene, "Ok", {0, 170}, {100, 40}, events, dialog);
    });
    // Between them, 1 point right of the middle, in both areas: B is nearer.
    phone.Tap(phone.Beside("A", 65.0f / 3.0f + 1.0f, 0));
    EXPECT_EQ(events, (Events{"B+", "B-", "B!"}));
    events.clear();
    phone.Tap(phone.Beside("A", 65.0f / 3.0f - 1.0f, 0));
    EXPECT_EQ(events, (Events{"A+", "A-", "A!"}));
    events.clear();

    // Above the dialog's button, on the top strip of the dialog's box where the area of
    // "Below" also reaches: the box lies over "Below", so only the dialog's button answers.
    phone.Tap(phone.Beside("Ok", 0, 8));
    EXPECT_EQ(events, (Events{"Ok+", "Ok-", "Ok!"}));
    events.clear();
    phone.Tap(phone.Beside("Ok", 35, 8));
    EXPECT_TRUE(events.empty()) << "the dialog's box holds the touch";
    dialog->SetActive(false);
    phone.Tap(phone.Beside("Below", 0, -20));
    EXPECT_EQ(events, (Events{"Below+", "Below-", "Below!"}));
}

TEST(TouchAreas, EveryPointBetweenTwoNeighbouringPadButtonsPressesOneOfThem) {
    Events events;
    Phone phone([&](Scene& scene) { AddPad(scene, "", {600, -150}, events); });
    const Canvas& canvas = phone.session.GetEngine().GetCanvas();
    const std::pair<const char*, const char*> neighbours[] = {{"Left", "Up"},   {"Up", "Right"},   {"Right", "Down"},
                                                              {"Down", "Left"}, {"Left", "Right"}, {"Up", "Down"}};
    for (const auto& [from, to] : neighbours) {
        const Vec2 a = phone.session.ScreenCenterOf(from);
        const Vec2 b = phone.session.ScreenCenterOf(to);
        for (int step = 0; step <= 20; ++step) {
            const float t = static_cast<float>(step) / 20.0f;
            const Vec2 at{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            const SceneObject* hit = canvas.WidgetAt(phone.CurrentScene(), canvas.ScreenToCanvas(at.x, at.y));
            ASSERT_NE(hit, nullptr) << from << " to " << to << " at " << t;
            const std::string name = hit->Name();
            EXPECT_TRUE(name == from || name == to || t == 0.5f) << from << " to " << to << " at " << t << ": " << name;
        }
    }
    // The pad's middle, 42 points from every button's centre, steers too.
    phone.Tap(phone.Beside("Up", 0, -125.0f / 3.0f));
    EXPECT_EQ(events.size(), 3u);
}

TEST(TouchAreas, AThumbKeepsItsPadButtonWhileDriftingUpToHalfAButtonBeyondIt) {
    Events events;
    Phone phone([&](Scene& scene) { AddPad(scene, "", {600, -150}, events); });
    phone.Down(phone.Beside("Right", 0, 0));
    phone.Move(phone.Beside("Right", 30, 0));
    phone.Move(phone.Beside("Right", 30, -30));
    phone.Move(phone.Beside("Right", 47, 0));
    EXPECT_EQ(events, Events{"Right+"}) << "48 points round its centre and half that again beyond";
    phone.Move(phone.Beside("Right", 60, 0));
    EXPECT_EQ(events, (Events{"Right+", "Right-"})) << "too far: the chaser stops";
    phone.Move(phone.Beside("Right", 10, 0));
    EXPECT_EQ(events, (Events{"Right+", "Right-", "Right+"})) << "back on the pad, it steers again";
    phone.Up(phone.Beside("Right", 10, 0));
    EXPECT_EQ(events, (Events{"Right+", "Right-", "Right+", "Right-", "Right!"}));

    // Lifted while drifted off, it lets go without a click.
    events.clear();
    phone.Down(phone.Beside("Right", 0, 0));
    phone.Move(phone.Beside("Right", 40, 0));
    phone.Up(phone.Beside("Right", 40, 0));
    EXPECT_EQ(events, (Events{"Right+", "Right-"}));
}

TEST(TouchAreas, SlidingOntoAnotherPadButtonReleasesTheFirstThenPressesTheSecond) {
    Events events;
    Button* rightUp = nullptr;
    Phone phone([&](Scene& scene) {
        AddPad(scene, "L", {-700, -150}, events);
        AddPad(scene, "R", {700, -150}, events);
        rightUp = scene.Find("RUp")->GetComponent<Button>();
    });
    phone.Down(phone.Beside("LLeft", 0, 0));
    phone.Move(phone.Beside("LUp", 0, 0));
    phone.Move(phone.Beside("LRight", 0, 0));
    EXPECT_EQ(events, (Events{"LLeft+", "LLeft-", "LUp+", "LUp-", "LRight+"}));
    // Across the screen onto the other pad.
    phone.Move(phone.Beside("RDown", 0, 0));
    phone.Up(phone.Beside("RDown", 0, 0));
    EXPECT_EQ(events, (Events{"LLeft+", "LLeft-", "LUp+", "LUp-", "LRight+", "LRight-", "RDown+", "RDown-", "RDown!"}));

    // A button that may not be used lets the thumb go without pressing; one held by another
    // thumb stays that thumb's.
    events.clear();
    rightUp->interactable = false;
    phone.Down(phone.Beside("RLeft", 0, 0));
    phone.Move(phone.Beside("RUp", 0, 0));
    EXPECT_EQ(events, (Events{"RLeft+", "RLeft-"}));
    phone.Move(phone.Beside("RRight", 0, 0));
    EXPECT_EQ(events, (Events{"RLeft+", "RLeft-", "RRight+"}));
    phone.Down(phone.Beside("LDown", 0, 0), 1);
    phone.Move(phone.Beside("LDown", 0, 0));
    phone.Up(phone.Beside("LDown", 0, 0));
    EXPECT_EQ(events, (Events{"RLeft+", "RLeft-", "RRight+", "LDown+", "RRight-"}));
    phone.Up(phone.Beside("LDown", 0, 0), 1);

    // Landing on a button it may not use yet, the thumb slides on to one it may; resting on
    // one that becomes usable, it presses it.
    events.clear();
    phone.Down(phone.Beside("RUp", 0, 0));
    EXPECT_TRUE(events.empty());
    phone.Move(phone.Beside("RRight", 0, 0));
    EXPECT_EQ(events, Events{"RRight+"});
    phone.Move(phone.Beside("RUp", 0, 0));
    rightUp->interactable = true;
    phone.session.RunFrames(1);
    EXPECT_EQ(events, (Events{"RRight+", "RRight-", "RUp+"}));
    phone.Up(phone.Beside("RUp", 0, 0));
}

TEST(TouchAreas, OtherButtonsKeepTheClickRule) {
    Events events;
    Phone phone([&](Scene& scene) {
        AddButton(scene, "Aid", {-600, 300}, {100, 100}, events);
        AddButton(scene, "Next", {-450, 300}, {100, 100}, events);
    });
    phone.Down(phone.Beside("Aid", 0, 0));
    phone.Move(phone.Beside("Aid", 20, 0));
    EXPECT_EQ(events, Events{"Aid+"}) << "still inside its 48 points";
    phone.Move(phone.Beside("Next", 0, 0));
    phone.Up(phone.Beside("Next", 0, 0));
    EXPECT_EQ(events, (Events{"Aid+", "Aid-"})) << "no slide onto the next button, no click";
}

TEST(TouchAreas, TheCanvasLiesInsideTheSafeArea) {
    Events events;
    Phone phone([&](Scene& scene) {
        auto& corner = AddButton(scene, "Corner", {60, -60}, {100, 100}, events);
        auto& rect = *corner.Owner().GetComponent<RectTransform>();
        rect.anchor = {0.0f, 1.0f};
        auto& bottom = *AddButton(scene, "Bottom", {0, 30}, {400, 60}, events).Owner().GetComponent<RectTransform>();
        bottom.anchor = {0.5f, 0.0f};
    });
    // A notch on the left, a home bar below: 90 and 60 pixels.
    Canvas& canvas = phone.session.GetEngine().GetCanvas();
    canvas.SetSafeArea({90.0f, 0.0f, 0.0f, 60.0f});
    EXPECT_FLOAT_EQ(canvas.Scale(), 1020.0f / 1080.0f) << "the reference height fits the safe height";
    const Vec2 corner = phone.session.ScreenCenterOf("Corner");
    EXPECT_NEAR(corner.x, 90.0f + 60.0f * canvas.Scale(), 0.01f);
    EXPECT_NEAR(corner.y, 1080.0f - 60.0f * canvas.Scale(), 0.01f);
    const Vec2 bottom = phone.session.ScreenCenterOf("Bottom");
    EXPECT_NEAR(bottom.x, 90.0f + 1830.0f / 2.0f, 0.01f);
    EXPECT_NEAR(bottom.y, 60.0f + 30.0f * canvas.Scale(), 0.01f);
    phone.Tap(corner);
    EXPECT_EQ(events, (Events{"Corner+", "Corner-", "Corner!"}));

    // Insets that leave no screen, or are no lengths, are no safe area.
    canvas.SetSafeArea({1000.0f, 0.0f, 1000.0f, 0.0f});
    EXPECT_FLOAT_EQ(canvas.Scale(), 1.0f);
    canvas.SetSafeArea({std::nanf(""), -20.0f, std::numeric_limits<float>::infinity(), 0.0f});
    EXPECT_FLOAT_EQ(canvas.Scale(), 1.0f);
    EXPECT_EQ(canvas.ScreenToCanvas(960.0f, 540.0f), (Vec2{960.0f, 540.0f}));
}

}  // namespace
}  // namespace cornered
