// The worker's delayed jobs: they run after their pause, behind what was queued by then, and
// a worker destroyed while one still waits drops it.
#include "platform/background_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cornered {
namespace {

using std::chrono::milliseconds;

TEST(BackgroundWorker, DelayedJobsRunInTheOrderTheyAreDueBehindTheQueuedOnes) {
    std::mutex mutex;
    std::vector<std::string> ran;
    const auto record = [&](const char* what) {
        return [&, what] {
            std::lock_guard<std::mutex> lock(mutex);
            ran.emplace_back(what);
        };
    };
    std::atomic<bool> allRan{false};
    {
        BackgroundWorker worker;
        worker.EnqueueAfter(milliseconds(60), [&] {
            record("later")();
            allRan = true;
        });
        worker.EnqueueAfter(milliseconds(20), record("soon"));
        worker.Enqueue(record("now"));
        while (!allRan) std::this_thread::sleep_for(milliseconds(2));
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "soon", "later"}));
}

TEST(BackgroundWorker, AWorkerDestroyedWhileAJobWaitsDropsIt) {
    std::atomic<int> runs{0};
    for (int worker = 0; worker < 20; ++worker) {
        BackgroundWorker waiting;
        waiting.EnqueueAfter(milliseconds(1000), [&] { ++runs; });
        // The worker is asleep until the job is due when it goes.
        waiting.Enqueue([] {});
        waiting.WaitUntilIdle();
    }
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace cornered
