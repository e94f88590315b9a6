// The game's clock: real time since start (keeps running while the game is paused) and the
// frame time of the previous frame (for movement). A backend advances it once per frame.
#pragma once

#include <algorithm>

namespace cornered {

class Clock {
public:
    // A stall (a dragged window, a breakpoint) must not throw a moving object through a wall:
    // movement never sees more than this per frame. Real time still advances fully.
    static constexpr float MAX_FRAME_TIME = 0.1f;

    void Advance(double elapsedSeconds) {
        realTime += elapsedSeconds;
        frameTime = std::clamp(static_cast<float>(elapsedSeconds), 0.0f, MAX_FRAME_TIME);
        ++frameCount;
    }

    // Seconds since the application started.
    float RealTime() const { return static_cast<float>(realTime); }
    double RealTimePrecise() const { return realTime; }
    // Duration of the previous frame, capped at MAX_FRAME_TIME.
    float FrameTime() const { return frameTime; }
    long long FrameCount() const { return frameCount; }

private:
    double realTime = 0.0;
    float frameTime = 0.0f;
    long long frameCount = 0;
};

}  // namespace cornered
