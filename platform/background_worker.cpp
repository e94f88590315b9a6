/*
 * Runs queued jobs one at a time, in order, on a single thread or, in the web build, inside the
 * caller. The mutex guards the job list and `busy`; `wake` signals a new job or shutdown, and
 * `idle` signals that the list is empty and nothing is running.
 */
#include "platform/background_worker.h"

namespace cornered {

#ifdef __EMSCRIPTEN__

// The web build has no threads (std::thread cannot start): each job runs as it is queued.
BackgroundWorker::BackgroundWorker() = default;

BackgroundWorker::~BackgroundWorker() { stopping = true; }

void BackgroundWorker::Enqueue(std::function<void()> job) {
    if (!stopping) job();
}

void BackgroundWorker::WaitUntilIdle() {}

#else

// `thread` is the last member, so the mutex, conditions and flags exist before Run() uses them.
BackgroundWorker::BackgroundWorker() : thread([this] { Run(); }) {}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    // Waits for the running job to return, so a long job that ignores Stopping() delays
    // destruction.
    thread.join();
}

void BackgroundWorker::Enqueue(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void BackgroundWorker::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex);
    idle.wait(lock, [this] { return jobs.empty() && !busy; });
}

void BackgroundWorker::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping) break;
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        // Set before the lock is released; otherwise WaitUntilIdle could see an empty list and
        // return while this job still runs.
        busy = true;
        // The job runs unlocked, so other threads can queue work meanwhile and the job can call
        // Enqueue itself without deadlock.
        lock.unlock();
        job();
        lock.lock();
        busy = false;
        if (jobs.empty()) idle.notify_all();
    }
    busy = false;
    idle.notify_all();
}

#endif

}  // namespace cornered
