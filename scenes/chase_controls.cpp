#include "scenes/chase_controls.h"

#include "platform/scene.h"
#include "scenes/chase_scene_names.h"
#include "scenes/widget_factory.h"

namespace cornered {
namespace {

using Names = ChaseSceneNames;

// The blocks' places; the match controller moves the one-sided block to (-750, 150) for the
// LEFT layout.
constexpr Vec2 BLOCK_POSITION{750.0f, 150.0f};
constexpr Vec2 SPLIT_LEFT_POSITION{-750.0f, 150.0f};
constexpr Vec2 SPLIT_RIGHT_POSITION{750.0f, 150.0f};
constexpr Vec2 GROUP_SIZE{420.0f, 420.0f};
// 48 CSS px on a phone 360 px tall, where a canvas unit is a third of a pixel.
constexpr Vec2 BUTTON_SIZE{144.0f, 144.0f};

// Button centres relative to their block. The tutorial's highlight (an arrow 100 x 50) goes
// 125 below the left and right buttons' row, pointing up at them, and 175 beside the up and
// down buttons, pointing at them from the middle of the screen; in the split layout the left
// button's arrow sits 100 left of its half's centre, the right one's 100 right, the up one's
// 200 right and the down one's 200 left. The left and right buttons are 125 either side of
// the up and down column, less than a button apart, so the up and down buttons stand a full
// button above and below their row, corner to corner with them. These centres leave every
// arrow beside its button and clear of the others.
constexpr Vec2 BLOCK_LEFT{-125.0f, -75.0f};
constexpr Vec2 BLOCK_RIGHT{125.0f, -75.0f};
constexpr Vec2 BLOCK_DOWN{0.0f, -220.0f};
constexpr Vec2 BLOCK_UP{0.0f, 70.0f};
constexpr Vec2 SPLIT_LEFT{-100.0f, -75.0f};
constexpr Vec2 SPLIT_UP{25.0f, 70.0f};
constexpr Vec2 SPLIT_RIGHT{100.0f, -75.0f};
constexpr Vec2 SPLIT_DOWN{-25.0f, -220.0f};

constexpr Vec2 HIGHLIGHT_SIZE{100.0f, 50.0f};
constexpr Color HIGHLIGHT_COLOR{1.0f, 0.85f, 0.1f, 1.0f};

constexpr const char* LEFT_IMAGE = "LeftArrow";
constexpr const char* RIGHT_IMAGE = "RightArrow";
constexpr const char* DOWN_IMAGE = "DownArrow";
constexpr const char* UP_IMAGE = "UpArrow";

Button* DirectionButton(Scene& scene, const char* name, SceneObject& group, const Vec2& position, const char* image) {
    return &CreateButton(scene, name, &group, {position, BUTTON_SIZE}, image);
}

}  // namespace

void BuildDirectionControls(Scene& scene, SceneObject& canvas, ChaseWidgets& widgets) {
    SceneObject& block = CreateWidgetGroup(scene, Names::CONTROLS, &canvas, {BLOCK_POSITION, GROUP_SIZE});
    block.AddComponent<ButtonPad>();
    widgets.controls = &block;
    widgets.blockButtons = {
        DirectionButton(scene, Names::LEFT_BUTTON, block, BLOCK_LEFT, LEFT_IMAGE),
        DirectionButton(scene, Names::RIGHT_BUTTON, block, BLOCK_RIGHT, RIGHT_IMAGE),
        DirectionButton(scene, Names::DOWN_BUTTON, block, BLOCK_DOWN, DOWN_IMAGE),
        DirectionButton(scene, Names::UP_BUTTON, block, BLOCK_UP, UP_IMAGE),
    };

    SceneObject& left =
        CreateWidgetGroup(scene, Names::SPLIT_CONTROLS_LEFT, &canvas, {SPLIT_LEFT_POSITION, GROUP_SIZE});
    SceneObject& right =
        CreateWidgetGroup(scene, Names::SPLIT_CONTROLS_RIGHT, &canvas, {SPLIT_RIGHT_POSITION, GROUP_SIZE});
    left.AddComponent<ButtonPad>();
    right.AddComponent<ButtonPad>();
    widgets.splitControlsLeft = &left;
    widgets.splitControlsRight = &right;
    widgets.splitButtons = {
        DirectionButton(scene, Names::SPLIT_LEFT_BUTTON, left, SPLIT_LEFT, LEFT_IMAGE),
        DirectionButton(scene, Names::SPLIT_RIGHT_BUTTON, right, SPLIT_RIGHT, RIGHT_IMAGE),
        DirectionButton(scene, Names::SPLIT_DOWN_BUTTON, right, SPLIT_DOWN, DOWN_IMAGE),
        DirectionButton(scene, Names::SPLIT_UP_BUTTON, left, SPLIT_UP, UP_IMAGE),
    };

    // Drawn above the buttons and never in the way of a touch; hidden until the tutorial
    // blinks it.
    Panel& highlight = CreatePanel(scene, Names::NAV_BUTTON_HIGHLIGHT, &canvas, {SPLIT_LEFT_POSITION, HIGHLIGHT_SIZE},
                                   HIGHLIGHT_COLOR, "NavButtonHighlight", false);
    highlight.Owner().SetActive(false);
    widgets.navButtonHighlight = &highlight.Owner();
}

}  // namespace cornered
