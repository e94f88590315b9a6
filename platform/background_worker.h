// One thread that runs queued jobs in order, for work that must never hold up a frame
// (network requests, appending to logs), and jobs due after a delay (a retry). Jobs still
// queued or waiting when the worker is destroyed are dropped; the running one is told to
// stop through Stopping(). The web build has no threads: there a job runs at once, inside
// Enqueue, and a delayed one from the browser's timer.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace cornered {

class BackgroundWorker {
public:
    BackgroundWorker();
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void Enqueue(std::function<void()> job);
    // Queues the job once `delay` has passed, behind the jobs queued by then.
    void EnqueueAfter(std::chrono::milliseconds delay, std::function<void()> job);
    // True once destruction has begun; long jobs poll it to give up early.
    bool Stopping() const { return stopping.load(); }
    // Blocks until every job queued so far has run (tests and orderly shutdown).
    void WaitUntilIdle();

private:
    using Due = std::chrono::steady_clock::time_point;

    void Run();
    // Moves the delayed jobs whose time has come to the queue.
    void QueueDueJobs();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    std::multimap<Due, std::function<void()>> delayed;
#ifdef __EMSCRIPTEN__
    // The browser's timers hold it weakly: a timer that fires after the worker is gone runs nothing.
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
#endif
    bool busy = false;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

}  // namespace cornered
