/*
 * Checks when, and on which thread, a task runner executes work and its completion. One test
 * builds both kinds of runner through factories and holds them to the same contract: a completion
 * waits for CompleteFinished, runs on the thread that calls it and sees its work finished. The
 * other test pins down the order of queued tasks around a frame boundary. Run merely starts a
 * task; the tests stand in for the frame loop by calling CompleteFinished themselves.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/frame_boundary_task_runner.h"
#include "platform/thread_task_runner.h"

namespace cornered {
namespace {

TEST(TaskRunners, ACompletionRunsOnTheMainThreadAtAFrameBoundaryAfterItsWork) {
    struct Runner {
        const char* name;
        std::function<std::unique_ptr<TaskRunner>()> make;
        bool workOnMainThread;
    };
    const Runner runners[] = {
        {"frame boundary", [] { return std::make_unique<FrameBoundaryTaskRunner>(); }, true},
        {"thread", [] { return std::make_unique<ThreadTaskRunner>(); }, false},
    };
    const std::thread::id mainThread = std::this_thread::get_id();
    for (const Runner& runner : runners) {
        const std::unique_ptr<TaskRunner> tasks = runner.make();
        std::atomic<bool> worked{false};
        std::thread::id workThread;
        bool done = false;
        bool workedBeforeDone = false;
        std::thread::id doneThread;
        tasks->Run(
            [&] {
                workThread = std::this_thread::get_id();
                worked = true;
            },
            [&] {
                done = true;
                workedBeforeDone = worked;
                doneThread = std::this_thread::get_id();
            });
        EXPECT_FALSE(done) << runner.name;

        // Work on another thread may need many polls, so the loop spins on CompleteFinished; the
        // ten-second limit turns a lost completion into a failure instead of a hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < end) tasks->CompleteFinished();
        ASSERT_TRUE(done) << runner.name;
        EXPECT_TRUE(workedBeforeDone) << runner.name;
        EXPECT_EQ(doneThread, mainThread) << runner.name;
        EXPECT_EQ(workThread == mainThread, runner.workOnMainThread) << runner.name;
    }
}

TEST(FrameBoundaryTaskRunner, RunsWorkInOrderAndWorkStartedByACompletionWaitsForTheNextBoundary) {
    FrameBoundaryTaskRunner tasks;
    std::vector<int> order;
    tasks.Run([&] { order.push_back(1); },
              [&] {
                  order.push_back(2);
                  // Started while the first boundary is still being processed, so 4 and 5 may
                  // appear only after the second CompleteFinished, behind 3.
                  tasks.Run([&] { order.push_back(4); }, [&] { order.push_back(5); });
              });
    tasks.Run([&] { order.push_back(3); }, [] {});
    EXPECT_TRUE(order.empty()) << "nothing runs before the boundary";
    tasks.CompleteFinished();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    tasks.CompleteFinished();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace cornered
