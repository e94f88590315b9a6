// A tiny HTTP server on 127.0.0.1 for tests: answers every request with a chosen status,
// or holds its answers until the test lets them go, and remembers the requests it saw. Can be stopped and
// restarted on the same port to play a network that goes down and comes back.
#pragma once

#include <atomic>
#include <condition_variable>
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

    // While held, a request is read and then waits for its answer until the hold ends or the
    // server stops: a server slower than any time-out.
    void HoldAnswers(bool hold);
    // How many answers were sent.
    int Answered() const { return answered; }

    // Raw requests (head and body) in arrival order.
    std::vector<std::string> Requests();

private:
    void Serve();
    void Answer(int client);

    int listener = -1;
    int port = 0;
    std::atomic<bool> running{false};
    std::thread thread;
    std::atomic<int> answered{0};
    std::mutex mutex;
    std::condition_variable holdChanged;
    bool holding = false;
    std::vector<std::string> requests;
};

}  // namespace cornered::testing
