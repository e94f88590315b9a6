// The mouse as one finger: a left-button press begins a touch, holding it moves or keeps the
// touch still each frame, the release ends it — so drags are swipes and clicks are taps.
#pragma once

#include <vector>

#include "platform/input.h"

namespace cornered {

class MouseFinger {
public:
    // Window events between frames, at the cursor's pixel position (origin bottom left).
    void Press(float x, float y);
    void Release(float x, float y);
    // The touches of the frame about to run, given where the cursor is now.
    std::vector<Touch> TakeFrameTouches(float cursorX, float cursorY);

private:
    std::vector<Touch> pending;
    bool down = false;
    float lastX = 0.0f;
    float lastY = 0.0f;
};

}  // namespace cornered
