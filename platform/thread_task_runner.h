// The task runner of backends with threads: work runs in order on one worker thread, and
// each finished work's completion waits for the next frame boundary. Work still queued when
// the runner is destroyed is dropped, with its completion.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/background_worker.h"
#include "platform/task_runner.h"

namespace cornered {

class ThreadTaskRunner : public TaskRunner {
public:
    void Run(std::function<void()> work, std::function<void()> done) override;
    void CompleteFinished() override;

private:
    std::mutex mutex;
    std::vector<std::function<void()>> finished;
    BackgroundWorker worker;  // last: joined before the completions go
};

}  // namespace cornered
