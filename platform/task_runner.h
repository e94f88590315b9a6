// Runs work that must not hold up a frame, such as reading a big resource file. A backend
// with threads runs it on a worker; one without runs it between frames. Either way the
// work's completion runs on the main thread at a frame boundary, after the work.
#pragma once

#include <functional>

namespace cornered {

class TaskRunner {
public:
    virtual ~TaskRunner() = default;

    // Starts `work`; `done` follows it at a later frame boundary. `work` may run on another
    // thread, so it touches only what it owns; `done` hands the result to the game.
    virtual void Run(std::function<void()> work, std::function<void()> done) = 0;
    // The frame boundary: runs the completions of the work that has finished.
    virtual void CompleteFinished() = 0;
};

}  // namespace cornered
