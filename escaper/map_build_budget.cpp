/*
 * Derives each budget from the previous frame alone and keeps no state between calls.
 */
#include "escaper/map_build_budget.h"

#include <algorithm>

namespace cornered {

std::chrono::steady_clock::duration MapBuildBudget::ForFrame(std::chrono::steady_clock::duration lastFrame,
                                                             std::chrono::steady_clock::duration lastFrameWork,
                                                             std::chrono::steady_clock::duration most) {
    const std::chrono::steady_clock::duration rest = lastFrame - lastFrameWork;
    if (rest > FRAME_TARGET) return most;
    // A 45 ms frame with 20 ms of work has 25 ms of rest, leaving 25 ms if `most` allows.
    return std::clamp<std::chrono::steady_clock::duration>(FRAME_TARGET - rest, Least(most), most);
}

std::chrono::steady_clock::duration MapBuildBudget::Least(std::chrono::steady_clock::duration most) {
    // Capped at `most` because std::clamp requires its lower bound not to exceed the upper.
    return std::min<std::chrono::steady_clock::duration>(LEAST, most);
}

}  // namespace cornered
