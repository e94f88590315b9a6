// The player's input on the page, gathered per frame: every touch its own finger (each with
// its own phases, so a thumb holds a button while another finger taps), the mouse as one
// more finger, the wheel, and the arrow keys and Escape of a desktop browser. Touches on the
// canvas never scroll or zoom the page. The page's back gesture presses the back key
// (Escape) for one frame.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "platform/input.h"

namespace cornered {

class WebCanvas;

struct WebFrameInput {
    std::array<bool, KEY_COUNT> keys{};
    std::vector<Touch> touches;
    float scroll = 0.0f;
};

// Browser touch identifiers and the mouse as the engine's fingers: each touch gets the
// smallest free finger id while it lasts, and a finger held still reports Stationary.
// Positions are the engine's pixels (origin bottom left).
class WebFingers {
public:
    static constexpr long MOUSE = -1;

    void Down(long pointer, float x, float y);
    void Move(long pointer, float x, float y);
    void Up(long pointer, float x, float y, bool cancelled);
    // The touches of the frame about to run.
    std::vector<Touch> TakeFrameTouches();

private:
    struct Finger {
        int id = 0;
        float x = 0.0f;
        float y = 0.0f;
        bool reported = false;  // this frame already has a touch of it
    };
    int FreeId() const;

    std::map<long, Finger> fingers;  // by browser pointer
    std::vector<Touch> pending;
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

    // CSS pixels of the canvas to the engine's pixels (origin bottom left).
    float PixelX(double cssX) const;
    float PixelY(double cssY) const;

    WebFingers fingers;
    std::array<bool, KEY_COUNT> held{};
    std::array<bool, KEY_COUNT> pressedSinceTake{};
    float scroll = 0.0f;

private:
    const WebCanvas& canvas;
    int backPresses = 0;
    bool backHeldLastFrame = false;
};

}  // namespace cornered
