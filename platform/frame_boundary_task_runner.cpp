/*
 * Swaps the queue out before running its tasks in order, so a task that queues more cannot disturb
 * the loop.
 */
#include "platform/frame_boundary_task_runner.h"

namespace cornered {

void FrameBoundaryTaskRunner::Run(std::function<void()> work, std::function<void()> done) {
    queued.push_back({std::move(work), std::move(done)});
}

void FrameBoundaryTaskRunner::CompleteFinished() {
    std::vector<Task> due;
    due.swap(queued);
    for (Task& task : due) {
        task.work();
        task.done();
    }
}

}  // namespace cornered
