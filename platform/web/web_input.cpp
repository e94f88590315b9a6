/*
 * Collects browser events as they arrive and hands them over once per frame. The static callbacks
 * get the object back from their data pointer, turn CSS positions into engine pixels and update
 * the fingers, key arrays and wheel sum; TakeFrameInput then reads that state and clears the parts
 * that belong to a single frame. Events between two frames are therefore merged, not lost.
 */
#include "platform/web/web_input.h"

#include <emscripten/html5.h>

#include <cstring>

#include "platform/web/web_canvas.h"

namespace cornered {
namespace {

// The order must match the Key enum: OnKey stores by position in this list, while TakeFrameInput
// looks up Escape by its enum value.
constexpr std::array<const char*, KEY_COUNT> KEY_NAMES = {"ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Escape"};
// Wheel steps: one notch is about 100 pixels or 3 lines.
constexpr double PIXELS_PER_NOTCH = 100.0;
constexpr double LINES_PER_NOTCH = 3.0;

// Gives -1 for a key the game does not use; OnKey then answers false and the browser handles that
// key as usual.
int KeyIndex(const char* name) {
    for (size_t i = 0; i < KEY_NAMES.size(); ++i) {
        if (std::strcmp(KEY_NAMES[i], name) == 0) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Registers `this` as the data of each callback, so the object must stay at its address until the
// destructor has removed them.
WebInput::WebInput(const WebCanvas& shown) : canvas(shown) {
    const char* target = WebCanvas::SELECTOR;
    emscripten_set_touchstart_callback(target, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(target, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(target, this, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(target, this, EM_TRUE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

WebInput::~WebInput() {
    const char* target = WebCanvas::SELECTOR;
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

EM_BOOL WebInput::OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& input = *static_cast<WebInput*>(data);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        // The event also lists fingers that are merely still down. Without this check a second
        // finger's start would press the first one again.
        if (!point.isChanged) continue;
        const float x = input.PixelX(static_cast<double>(point.targetX));
        const float y = input.PixelY(static_cast<double>(point.targetY));
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                input.fingers.Down(point.identifier, x, y);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                input.fingers.Move(point.identifier, x, y);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                input.fingers.Up(point.identifier, x, y, false);
                break;
            default:
                input.fingers.Up(point.identifier, x, y, true);
                break;
        }
    }
    // No scrolling, zooming, long-press menu or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL WebInput::OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto& input = *static_cast<WebInput*>(data);
    // Only the main button presses and releases. A move passes whatever its button field says, as
    // that field means nothing for moves.
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const float x = input.PixelX(static_cast<double>(event->targetX));
    const float y = input.PixelY(static_cast<double>(event->targetY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            input.fingers.Down(PointerFingers::MOUSE, x, y);
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            input.fingers.Move(PointerFingers::MOUSE, x, y);
            break;
        default:
            input.fingers.Up(PointerFingers::MOUSE, x, y, false);
            break;
    }
    return EM_TRUE;
}

EM_BOOL WebInput::OnWheel(int, const EmscriptenWheelEvent* event, void* data) {
    auto& input = *static_cast<WebInput*>(data);
    // A delta of 200 pixels or 6 lines is two notches and changes the scroll by -2. A delta in
    // pages is taken as it is, one notch a page. Several events before the next frame add up.
    double notches = event->deltaY;
    if (event->deltaMode == DOM_DELTA_PIXEL) notches /= PIXELS_PER_NOTCH;
    if (event->deltaMode == DOM_DELTA_LINE) notches /= LINES_PER_NOTCH;
    // The browser's positive is towards the player; the engine's is away.
    input.scroll -= static_cast<float>(notches);
    return EM_TRUE;
}

EM_BOOL WebInput::OnKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
    auto& input = *static_cast<WebInput*>(data);
    const int index = KeyIndex(event->key);
    if (index < 0) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    input.held[static_cast<size_t>(index)] = down;
    // Remembers a key that goes down and up between two frames, which `held` alone would miss.
    if (down) input.pressedSinceTake[static_cast<size_t>(index)] = true;
    // Arrows would scroll the page.
    return EM_TRUE;
}

// On a canvas 800 CSS pixels wide with a drawable of 1600, x 200 becomes 400. The sizes are those
// of the last FollowPageSize; a canvas without width gives 0.
float WebInput::PixelX(double cssX) const {
    const double width = canvas.CssWidth();
    return width > 0.0 ? static_cast<float>(cssX * canvas.DrawableWidth() / width) : 0.0f;
}

// The browser counts down from the top, the engine up from the bottom. With a CSS height of 600
// and a drawable of 1200, y 150 becomes (600 - 150) * 1200 / 600 = 900.
float WebInput::PixelY(double cssY) const {
    const double height = canvas.CssHeight();
    if (height <= 0.0) return 0.0f;
    return static_cast<float>((height - cssY) * canvas.DrawableHeight() / height);
}

// Call it once per engine frame: it uses up the key taps, the wheel sum and at most one back
// press, so a second call in the same frame would miss them.
WebFrameInput WebInput::TakeFrameInput() {
    WebFrameInput frame;
    for (size_t i = 0; i < KEY_COUNT; ++i) frame.keys[i] = held[i] || pressedSinceTake[i];
    pressedSinceTake = {};
    // A frame without Escape must follow each back press, or two presses would look like one long
    // one. With two waiting, the frames read pressed, released, pressed.
    const bool back = backPresses > 0 && !backHeldLastFrame;
    if (back) --backPresses;
    backHeldLastFrame = back;
    frame.keys[static_cast<size_t>(Key::Escape)] = frame.keys[static_cast<size_t>(Key::Escape)] || back;
    frame.touches = fingers.TakeFrameTouches();
    frame.scroll = scroll;
    scroll = 0.0f;
    return frame;
}

}  // namespace cornered
