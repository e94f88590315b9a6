/*
 * Sets each frame's budget from what EndFrame stored for the frame before, so both calls must
 * bracket the work on the same clock.
 */
#include "platform/frame_budget.h"

#include <algorithm>

#include "platform/clock.h"

namespace cornered {

void FrameBudget::BeginFrame(const Clock& clock) {
    frameStart = std::chrono::steady_clock::now();
    if (fixed) {
        thisFrame = *fixed;
    } else if (lastFrame != clock.FrameCount() - 1) {
        // Without work in the frame before, its length says nothing of a frame of the work.
        thisFrame = Least(fullBudget);
    } else {
        const auto lastLength =
            std::chrono::duration_cast<SteadyDuration>(std::chrono::duration<float>(clock.FrameTime()));
        thisFrame = ForFrame(lastLength, lastFrameWork, fullBudget);
    }
}

void FrameBudget::EndFrame(const Clock& clock) {
    lastFrameWork = std::chrono::steady_clock::now() - frameStart;
    lastFrame = clock.FrameCount();
}

SteadyDuration FrameBudget::ForFrame(SteadyDuration lastLength, SteadyDuration lastWork, SteadyDuration most) {
    const SteadyDuration rest = lastLength - lastWork;
    if (rest > FRAME_TARGET) return most;
    // With `most` at 30 ms, a rest of 35 ms leaves 15; a rest of 45 leaves 5, raised to 10.
    // Least(most) cannot exceed `most`, which keeps the clamp's bounds in order.
    return std::clamp<SteadyDuration>(FRAME_TARGET - rest, Least(most), most);
}

SteadyDuration FrameBudget::Least(SteadyDuration most) { return std::min<SteadyDuration>(LEAST, most); }

}  // namespace cornered
