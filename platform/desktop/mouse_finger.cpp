#include "platform/desktop/mouse_finger.h"

namespace cornered {

void MouseFinger::Press(float x, float y) {
    if (down) return;
    down = true;
    pending.push_back({0, TouchPhase::Began, x, y});
    lastX = x;
    lastY = y;
}

void MouseFinger::Release(float x, float y) {
    if (!down) return;
    down = false;
    pending.push_back({0, TouchPhase::Ended, x, y});
    lastX = x;
    lastY = y;
}

std::vector<Touch> MouseFinger::TakeFrameTouches(float cursorX, float cursorY) {
    // A held button reports where the finger is this frame, unless a press or release of
    // this frame already did.
    if (down && pending.empty()) {
        const bool moved = cursorX != lastX || cursorY != lastY;
        pending.push_back({0, moved ? TouchPhase::Moved : TouchPhase::Stationary, cursorX, cursorY});
        lastX = cursorX;
        lastY = cursorY;
    }
    std::vector<Touch> touches = std::move(pending);
    pending.clear();
    return touches;
}

}  // namespace cornered
