// One thread that runs queued jobs in order, for work that must never hold up a frame
// (network requests, appending to logs). Jobs still queued when the worker is destroyed
// are dropped; the running one is told to stop through Stopping(). The web build has no
// threads: there a job runs at once, inside Enqueue.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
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
    // True once destruction has begun; long jobs poll it to give up early.
    bool Stopping() const { return stopping.load(); }
    // Blocks until every job queued so far has run (tests and orderly shutdown).
    void WaitUntilIdle();

private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool busy = false;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

}  // namespace cornered
