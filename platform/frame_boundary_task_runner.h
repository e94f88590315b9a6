// The task runner without threads: work started during a frame runs at the next frame
// boundary, on the main thread, followed at once by its completion. For backends that have
// no threads (the web) and for headless runs, which it makes repeatable frame for frame.
#pragma once

#include <functional>
#include <vector>

#include "platform/task_runner.h"

namespace cornered {

class FrameBoundaryTaskRunner : public TaskRunner {
public:
    void Run(std::function<void()> work, std::function<void()> done) override;
    // Work started by a completion waits for the next boundary.
    void CompleteFinished() override;

private:
    struct Task {
        std::function<void()> work;
        std::function<void()> done;
    };
    std::vector<Task> queued;
};

}  // namespace cornered
