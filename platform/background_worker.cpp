/*
 * Runs jobs one at a time, in a threaded and a browser variant chosen at compile time. In the
 * threaded one, callers fill the queue and the map of delayed jobs under one mutex, and the loop
 * in Run takes from the queue, releasing the mutex while a job runs. The browser one leaves both
 * containers unused.
 */
#include "platform/background_worker.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>
#endif

namespace cornered {

#ifdef __EMSCRIPTEN__

namespace {

struct TimedJob {
    std::weak_ptr<const bool> worker;
    std::function<void()> job;
};

void RunTimedJob(void* data) {
    // Takes back the allocation EnqueueAfter handed to the timer, so it is freed whether or not
    // the job runs.
    const std::unique_ptr<TimedJob> timed(static_cast<TimedJob*>(data));
    if (!timed->worker.expired()) timed->job();
}

}  // namespace

// The web build has no threads (std::thread cannot start): each job runs as it is queued.
BackgroundWorker::BackgroundWorker() = default;

BackgroundWorker::~BackgroundWorker() { stopping = true; }

void BackgroundWorker::Enqueue(std::function<void()> job) {
    if (!stopping) job();
}

void BackgroundWorker::EnqueueAfter(std::chrono::milliseconds delay, std::function<void()> job) {
    if (stopping) return;
    emscripten_set_timeout(RunTimedJob, static_cast<double>(delay.count()), new TimedJob{alive, std::move(job)});
}

void BackgroundWorker::WaitUntilIdle() {}

#else

BackgroundWorker::BackgroundWorker() : thread([this] { Run(); }) {}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so Run cannot test the flag, miss the wake and sleep through the
        // join.
        stopping = true;
        jobs.clear();
        delayed.clear();
    }
    wake.notify_all();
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

void BackgroundWorker::EnqueueAfter(std::chrono::milliseconds delay, std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
        delayed.emplace(std::chrono::steady_clock::now() + delay, std::move(job));
    }
    wake.notify_one();
}

// The caller holds the mutex. The map is sorted by due time, so the loop ends at the first job
// still to come.
void BackgroundWorker::QueueDueJobs() {
    const Due now = std::chrono::steady_clock::now();
    while (!delayed.empty() && delayed.begin()->first <= now) {
        jobs.push_back(std::move(delayed.begin()->second));
        delayed.erase(delayed.begin());
    }
}

void BackgroundWorker::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex);
    // A running job has already left the queue, so `busy` stands for it; delayed jobs not yet due
    // are not waited for.
    idle.wait(lock, [this] { return jobs.empty() && !busy; });
}

void BackgroundWorker::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    const auto ready = [this] { return stopping || !jobs.empty(); };
    while (true) {
        if (delayed.empty()) {
            wake.wait(lock, ready);
        } else {
            // A copy: the map's entry goes when the worker is destroyed during the wait.
            const Due firstDue = delayed.begin()->first;
            wake.wait_until(lock, firstDue, ready);
        }
        if (stopping) break;
        QueueDueJobs();
        if (jobs.empty()) continue;
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        // Unlocked so that the job itself can call Enqueue without deadlocking.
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
