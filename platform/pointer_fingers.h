// Pointers as fingers, for backends whose input names its touches (the web page).
#pragma once

#include <map>
#include <vector>

#include "platform/input.h"

namespace cornered {

// Pointers (a browser's touch identifiers, which may be any number, and the mouse) as the
// engine's fingers: each pointer gets the smallest free finger id while it is down, and a
// finger held still reports Stationary every frame. Positions are the engine's pixels
// (origin bottom left).
class PointerFingers {
public:
    // The mouse's pointer; touch identifiers are never negative.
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

}  // namespace cornered
