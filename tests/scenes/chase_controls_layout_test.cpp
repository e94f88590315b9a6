// The direction buttons of every control layout: each one sits next to the spot where the
// controls tutorial draws its highlight for it (the highlight points at it and covers no
// button), the buttons do not overlap, and a touch on a button's centre reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "board/constants.h"
#include "platform/headless/headless_session.h"
#include "platform/scene.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/widgets.h"
#include "scenes/chase_scene_builder.h"
#include "scenes/chase_scene_names.h"
#include "scenes_test_support.h"

namespace cornered {
namespace {

using Names = ChaseSceneNames;

struct HighlightPose {
    float x;
    float y;
    float degrees;
};

struct LayoutCase {
    int32_t layout;
    float blockX;                            // where the match controller puts the one-sided block
    std::array<const char*, 4> buttons;      // left, right, down, up
    std::array<HighlightPose, 4> highlight;  // the tutorial's table, by direction
};

const std::vector<LayoutCase> LAYOUTS = {
    {Constants::SPLIT,
     0.0f,
     {Names::SPLIT_LEFT_BUTTON, Names::SPLIT_RIGHT_BUTTON, Names::SPLIT_DOWN_BUTTON, Names::SPLIT_UP_BUTTON},
     {{{-850.0f, -50.0f, -90.0f}, {850.0f, -50.0f, -90.0f}, {550.0f, -50.0f, 0.0f}, {-550.0f, 200.0f, 180.0f}}}},
    {Constants::RIGHT,
     750.0f,
     {Names::LEFT_BUTTON, Names::RIGHT_BUTTON, Names::DOWN_BUTTON, Names::UP_BUTTON},
     {{{625.0f, -50.0f, -90.0f}, {875.0f, -50.0f, -90.0f}, {575.0f, -50.0f, 0.0f}, {575.0f, 200.0f, 0.0f}}}},
    {Constants::LEFT,
     -750.0f,
     {Names::LEFT_BUTTON, Names::RIGHT_BUTTON, Names::DOWN_BUTTON, Names::UP_BUTTON},
     {{{-875.0f, -50.0f, -90.0f}, {-625.0f, -50.0f, -90.0f}, {-575.0f, -50.0f, 180.0f}, {-575.0f, 200.0f, 180.0f}}}},
};

bool Overlap(const CanvasRect& a, const CanvasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The gap between two rectangles that do not overlap (0 when they touch).
float Gap(const CanvasRect& a, const CanvasRect& b) {
    const float dx = std::max({b.x - (a.x + a.width), a.x - (b.x + b.width), 0.0f});
    const float dy = std::max({b.y - (a.y + a.height), a.y - (b.y + b.height), 0.0f});
    return std::max(dx, dy);
}

class ControlLayouts : public ::testing::Test {
protected:
    ControlLayouts() : session(Options()) {
        RegisterChaseScenes(session.GetEngine(), scenes_test::SOURCE_RESOURCES);
        session.LoadScene(ChaseSceneName(1));
    }
    static HeadlessOptions Options() {
        HeadlessOptions options;
        options.resourceFolder = scenes_test::SOURCE_RESOURCES;
        return options;
    }
    Scene& GetScene() { return session.CurrentScene(); }
    const Canvas& GetCanvas() { return session.GetEngine().GetCanvas(); }
    SceneObject& Object(const char* name) { return *GetScene().FindIncludingInactive(name); }

    // Shows one layout as the match controller does at set-up.
    void Show(const LayoutCase& layout) {
        const bool split = layout.layout == Constants::SPLIT;
        Object(Names::CONTROLS).SetActive(!split);
        Object(Names::SPLIT_CONTROLS_LEFT).SetActive(split);
        Object(Names::SPLIT_CONTROLS_RIGHT).SetActive(split);
        if (!split) Object(Names::CONTROLS).GetComponent<RectTransform>()->anchoredPosition = {layout.blockX, 150.0f};
    }

    // The highlight's drawn rectangle at a pose: turned a quarter, it stands upright.
    CanvasRect HighlightAt(const HighlightPose& pose) {
        SceneObject& highlight = Object(Names::NAV_BUTTON_HIGHLIGHT);
        auto& rect = *highlight.GetComponent<RectTransform>();
        rect.anchoredPosition = {pose.x, pose.y};
        rect.rotationDegrees = pose.degrees;
        CanvasRect drawn = GetCanvas().RectOf(highlight);
        if (std::fabs(std::fabs(pose.degrees) - 90.0f) < 0.1f) {
            const Vec2 center = drawn.Center();
            drawn = {center.x - drawn.height * 0.5f, center.y - drawn.width * 0.5f, drawn.height, drawn.width};
        }
        return drawn;
    }

    HeadlessSession session;
};

TEST_F(ControlLayouts, TheTutorialsHighlightPointsAtItsButtonAndCoversNone) {
    for (const LayoutCase& layout : LAYOUTS) {
        SCOPED_TRACE(layout.layout);
        Show(layout);
        for (size_t direction = 0; direction < 4; ++direction) {
            SCOPED_TRACE(layout.buttons[direction]);
            const CanvasRect button = GetCanvas().RectOf(Object(layout.buttons[direction]));
            const HighlightPose pose = layout.highlight[direction];
            const CanvasRect highlight = HighlightAt(pose);
            for (const char* other : layout.buttons) {
                EXPECT_FALSE(Overlap(highlight, GetCanvas().RectOf(Object(other)))) << other;
            }
            EXPECT_LE(Gap(highlight, button), 80.0f);
            // The arrow, pointing right when unturned and turned clockwise by the pose's
            // degrees, points at the button.
            const float radians = -pose.degrees * 3.14159265f / 180.0f;
            const Vec2 arrow{std::cos(radians), std::sin(radians)};
            const Vec2 toButton{button.Center().x - highlight.Center().x, button.Center().y - highlight.Center().y};
            const float length = std::hypot(toButton.x, toButton.y);
            EXPECT_GT((arrow.x * toButton.x + arrow.y * toButton.y) / length, 0.9f);
        }
    }
}

TEST_F(ControlLayouts, ButtonsAreApartOnTheScreenAndATouchOnOneReachesIt) {
    for (const LayoutCase& layout : LAYOUTS) {
        SCOPED_TRACE(layout.layout);
        Show(layout);
        // The highlight lies over the buttons while the tutorial blinks it.
        Object(Names::NAV_BUTTON_HIGHLIGHT).SetActive(true);
        const CanvasRect screen = GetCanvas().Bounds();
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(layout.buttons[i]);
            SceneObject& button = Object(layout.buttons[i]);
            const CanvasRect rect = GetCanvas().RectOf(button);
            EXPECT_GE(rect.x, screen.x);
            EXPECT_GE(rect.y, screen.y);
            EXPECT_LE(rect.x + rect.width, screen.x + screen.width);
            EXPECT_LE(rect.y + rect.height, screen.y + screen.height);
            EXPECT_EQ(GetCanvas().WidgetAt(GetScene(), rect.Center()), &button);
            for (size_t j = i + 1; j < 4; ++j)
                EXPECT_FALSE(Overlap(rect, GetCanvas().RectOf(Object(layout.buttons[j]))));
        }
    }
}

}  // namespace
}  // namespace cornered
