// How long a loading frame computes a missing map. The frame also draws: on a phone the GPU
// does that beside the work, but where the drawing holds up the frame (a software renderer,
// the browser reading the picture back) a full budget on top of it makes a long frame. So
// the work gets what the rest of the frame, judged by the frame before, leaves of a target
// frame; and when the rest alone takes longer than that, the frame is long whatever the work
// does, and the work takes its full budget so that the loading ends sooner.
#pragma once

#include <chrono>

namespace cornered {

struct MapBuildBudget {
    // The longest frame a loading frame aims at.
    static constexpr std::chrono::milliseconds FRAME_TARGET{50};
    // Less than this a frame would leave the loading crawling.
    static constexpr std::chrono::milliseconds LEAST{10};

    // The budget of this frame from the last frame's length and the map work done in it,
    // never more than `most`.
    static std::chrono::steady_clock::duration ForFrame(std::chrono::steady_clock::duration lastFrame,
                                                        std::chrono::steady_clock::duration lastFrameWork,
                                                        std::chrono::steady_clock::duration most);
    // The least budget a frame gets, LEAST or `most` if that is less. It is also the first
    // loading frame's: the frames before it (a new scene's first drawing) tell nothing of how
    // long a loading frame's drawing takes.
    static std::chrono::steady_clock::duration Least(std::chrono::steady_clock::duration most);
};

}  // namespace cornered
