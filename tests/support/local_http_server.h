// A tiny HTTP server on 127.0.0.1 for tests: answers every request with a chosen status,
// optionally after a delay, and remembers the requests it saw. Can be stopped and
// restarted on the same port to play a network that goes down and comes back.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cornered::testing {

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Starts listening; on the same port as before when restarted.
    void Start();
    void Stop();

    std::string Url(const std::string& path = "/") const;
    int Port() const { return port; }

    std::atomic<int> status{200};
    std::atomic<int> delayMilliseconds{0};

    // Raw requests (head and body) in arrival order.
    std::vector<std::string> Requests();

private:
    void Serve();
    void Answer(int client);

    int listener = -1;
    int port = 0;
    std::atomic<bool> running{false};
    std::thread thread;
    std::mutex mutex;
    std::vector<std::string> requests;
};

}  // namespace cornered::testing
