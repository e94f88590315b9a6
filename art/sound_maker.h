// Makes the game's sounds that the resource loader cannot find (the web build ships none and
// keeps what it makes in its cache folder): one sound at a time, the menu music first, each
// composed a slice of samples at a time so that no frame waits for a whole sound, and written
// as sounds/<name>.wav where the loader writes. A front end without the shipped sounds runs a
// step in each frame until it is done.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

#include "platform/resources.h"
#include "platform/tools/synthesizer.h"

namespace cornered {

class MissingSoundMaker {
public:
    // The samples rendered between two looks at the clock: well under a millisecond's work.
    static constexpr size_t SLICE_SAMPLES = 4096;
    // A frame's share of the work: with the frame itself it stays near 60 frames a second.
    static constexpr std::chrono::milliseconds FRAME_BUDGET{8};

    explicit MissingSoundMaker(const ResourceLoader& resources);

    // Composes for about `budget` of the work's own time (a slice at least), or writes the
    // sound it completed in the step before; answers whether every sound is there (made, or
    // found). A sound that cannot be written is logged by the loader and not tried again.
    bool Step(std::chrono::steady_clock::duration budget = FRAME_BUDGET);
    bool Done() const;

private:
    // Starts the next missing sound; false when none is left.
    bool StartNextMissing();

    const ResourceLoader& resources;
    size_t next = 0;  // the next sound of GAME_SOUNDS to look at
    std::optional<Track> composing;
    const char* composingName = nullptr;
    bool composed = false;  // the sound is complete, to be written in the next step
};

}  // namespace cornered
