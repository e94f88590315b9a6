// A long job spread over frames: each frame does as many pieces as fit in a budget of the
// work's own time (steady clock: the engine's clock stands still within a frame), at least
// one, so that it ends however short the budget.
//
// A frame also draws: on a phone the GPU does that beside the work, but where the drawing
// holds up the frame (a software renderer, the browser reading the picture back) a full budget
// on top of it makes a long frame. So FrameBudget gives the work what the rest of the frame,
// judged by the frame before, leaves of a target frame; and when the rest alone takes longer
// than that, the frame is long whatever the work does, and the work takes its full budget so
// that it ends sooner.
#pragma once

#include <chrono>
#include <optional>

namespace cornered {

class Clock;

using SteadyDuration = std::chrono::steady_clock::duration;
using SteadyTime = std::chrono::steady_clock::time_point;

// Runs `piece` (which answers whether the job is complete) once, then again while the job is
// not complete and less than `budget` has passed since `start`; answers whether it is.
template <typename Piece>
bool RunPiecesWithin(SteadyTime start, SteadyDuration budget, Piece&& piece) {
    bool complete = false;
    do {
        complete = piece();
    } while (!complete && std::chrono::steady_clock::now() - start < budget);
    return complete;
}

class FrameBudget {
public:
    // The longest frame a frame of the work aims at.
    static constexpr std::chrono::milliseconds FRAME_TARGET{50};
    // Less than this a frame would leave the work crawling.
    static constexpr std::chrono::milliseconds LEAST{10};

    // `most` is the budget of a frame whose drawing costs the main thread little.
    explicit FrameBudget(SteadyDuration most) : fullBudget(most) {}

    // A budget that holds for every frame, however long the frames are.
    void Fix(SteadyDuration budget) { fixed = budget; }

    // Starts a frame's work: picks the frame's budget and notes the start.
    void BeginFrame(const Clock& clock);
    // Ends it: the work's time is remembered for the next frame's budget.
    void EndFrame(const Clock& clock);
    // Runs pieces within this frame's budget from its start (RunPiecesWithin).
    template <typename Piece>
    bool RunPieces(Piece&& piece) const {
        return RunPiecesWithin(frameStart, thisFrame, piece);
    }
    SteadyTime FrameStart() const { return frameStart; }

    // The budget of a frame from the last frame's length and the work done in it, never more
    // than `most`.
    static SteadyDuration ForFrame(SteadyDuration lastFrame, SteadyDuration lastFrameWork, SteadyDuration most);
    // The least budget a frame gets, LEAST or `most` if that is less. It is also the first
    // frame's: the frames before it (a new scene's first drawing) tell nothing of how long a
    // frame of the work takes to draw.
    static SteadyDuration Least(SteadyDuration most);

private:
    SteadyDuration fullBudget;
    std::optional<SteadyDuration> fixed;
    SteadyDuration thisFrame = fullBudget;
    SteadyTime frameStart;
    // The work of the last frame that had some, and that frame's number.
    SteadyDuration lastFrameWork{};
    long long lastFrame = -1;
};

}  // namespace cornered
