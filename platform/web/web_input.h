// The player's input on the page, gathered per frame: every touch its own finger (each with
// its own phases, so a thumb holds a button while another finger taps), the mouse as one
// more finger, the wheel, and the arrow keys and Escape of a desktop browser. Touches on the
// canvas never scroll or zoom the page. The page's back gesture presses the back key
// (Escape) for one frame.
#pragma once

#include <array>
#include <vector>

#include "platform/input.h"
#include "platform/pointer_fingers.h"

struct EmscriptenKeyboardEvent;
struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenWheelEvent;

namespace cornered {

class WebCanvas;

struct WebFrameInput {
    std::array<bool, KEY_COUNT> keys{};
    std::vector<Touch> touches;
    float scroll = 0.0f;
};

class WebInput {
public:
    // Listens to the canvas's touch, mouse and wheel events and the window's keys.
    explicit WebInput(const WebCanvas& canvas);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    WebFrameInput TakeFrameInput();
    // The back gesture: Escape held for one frame (presses arriving together are one frame
    // apart).
    void PressBack() { ++backPresses; }

private:
    static int OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static int OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static int OnWheel(int type, const EmscriptenWheelEvent* event, void* self);
    static int OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    // CSS pixels of the canvas to the engine's pixels (origin bottom left).
    float PixelX(double cssX) const;
    float PixelY(double cssY) const;

    const WebCanvas& canvas;
    PointerFingers fingers;
    std::array<bool, KEY_COUNT> held{};
    std::array<bool, KEY_COUNT> pressedSinceTake{};
    float scroll = 0.0f;
    int backPresses = 0;
    bool backHeldLastFrame = false;
};

}  // namespace cornered
