/*
 * Hands work to the worker thread and keeps the completions, under the mutex, until
 * CompleteFinished() runs them.
 */
#include "platform/thread_task_runner.h"

namespace cornered {

void ThreadTaskRunner::Run(std::function<void()> work, std::function<void()> done) {
    worker.Enqueue([this, work = std::move(work), done = std::move(done)]() mutable {
        work();
        std::lock_guard<std::mutex> lock(mutex);
        finished.push_back(std::move(done));
    });
}

void ThreadTaskRunner::CompleteFinished() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Taken out first, so the completions run without the lock and the worker can add more
        // meanwhile.
        due.swap(finished);
    }
    for (auto& done : due) done();
}

}  // namespace cornered
