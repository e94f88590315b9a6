// The mouse acts as one finger.
#include <gtest/gtest.h>

#include "platform/desktop/mouse_finger.h"

namespace cornered {
namespace {

// One frame of the scripted mouse. A step may set both flags; press is applied before release, so
// that step is a whole click inside one frame and expects two touches.
struct Step {
    const char* what;
    bool press = false;
    bool release = false;
    float cursorX = 0.0f;
    std::vector<TouchPhase> expected;
};

TEST(MouseFinger, PressHoldDragAndReleaseAreATouchsPhases) {
    MouseFinger finger;
    const std::vector<Step> steps = {
        {"nothing held", false, false, 10.0f, {}},
        {"press", true, false, 10.0f, {TouchPhase::Began}},
        {"held still", false, false, 10.0f, {TouchPhase::Stationary}},
        {"dragged", false, false, 40.0f, {TouchPhase::Moved}},
        {"held still again", false, false, 40.0f, {TouchPhase::Stationary}},
        {"release", false, true, 40.0f, {TouchPhase::Ended}},
        {"after release", false, false, 60.0f, {}},
        {"a click within one frame", true, true, 60.0f, {TouchPhase::Began, TouchPhase::Ended}},
    };
    for (const Step& step : steps) {
        if (step.press) finger.Press(step.cursorX, 5.0f);
        if (step.release) finger.Release(step.cursorX, 5.0f);
        // Both button events go in before the frame's touches are taken. The finger lives across
        // steps, so row order matters: a cursor at 10 gives Began, then Stationary, and 40 gives
        // Moved.
        const std::vector<Touch> touches = finger.TakeFrameTouches(step.cursorX, 5.0f);
        // A wrong count ends the test here, because the loop below indexes step.expected with
        // positions from touches.
        ASSERT_EQ(touches.size(), step.expected.size()) << step.what;
        for (size_t i = 0; i < touches.size(); ++i) {
            EXPECT_EQ(touches[i].phase, step.expected[i]) << step.what;
            EXPECT_EQ(touches[i].fingerId, 0) << step.what;
            EXPECT_EQ(touches[i].x, step.cursorX) << step.what;
        }
    }
}

}  // namespace
}  // namespace cornered
