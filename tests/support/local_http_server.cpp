/*
 * Runs a small HTTP server on one background thread, which accepts a connection, reads the
 * request, answers it and closes it before taking the next. While answers are held that thread
 * waits inside the current request, so later connections queue in the listening socket. The mutex
 * guards the hold flag and the recorded requests, which the test's thread shares with the
 * server's.
 */
#include "tests/support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace cornered::testing {

LocalHttpServer::LocalHttpServer() = default;

LocalHttpServer::~LocalHttpServer() { Stop(); }

void LocalHttpServer::Start() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is 0 on the first start, so the system picks a free one; it is read back below and
    // reused by a later start.
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0) {
        throw std::runtime_error(std::string("test server cannot listen: ") + std::strerror(errno));
    }
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    running = true;
    thread = std::thread([this] { Serve(); });
}

void LocalHttpServer::Stop() {
    if (!running) return;
    {
        // Changed under the mutex so that a held answer cannot check its condition, miss the
        // notification and sleep on.
        std::lock_guard<std::mutex> lock(mutex);
        running = false;
    }
    holdChanged.notify_all();
    // Joined before the socket is closed, since the thread still polls it. A held request is
    // released and answered first.
    thread.join();
    ::close(listener);
    listener = -1;
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

void LocalHttpServer::HoldAnswers(bool hold) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        holding = hold;
    }
    holdChanged.notify_all();
}

std::vector<std::string> LocalHttpServer::Requests() {
    std::lock_guard<std::mutex> lock(mutex);
    return requests;
}

void LocalHttpServer::Serve() {
    while (running) {
        pollfd waiting{listener, POLLIN, 0};
        // The 20 ms limit lets the loop notice a stop when no client connects.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0) continue;
        Answer(client);
        ::close(client);
    }
}

void LocalHttpServer::Answer(int client) {
    std::string request;
    char buffer[4096];
    size_t expected = std::string::npos;
    while (request.size() < expected) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, 2000) <= 0) break;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
        const size_t headEnd = request.find("\r\n\r\n");
        if (headEnd != std::string::npos && expected == std::string::npos) {
            size_t bodyLength = 0;
            const size_t field = request.find("Content-Length:");
            if (field != std::string::npos && field < headEnd) bodyLength = std::stoul(request.substr(field + 15));
            // With a head ending at offset 100 and a body of 20 bytes, reading stops at 124.
            expected = headEnd + 4 + bodyLength;
        }
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Recorded before the wait, so a test can see a request whose answer is held.
        requests.push_back(request);
        holdChanged.wait(lock, [this] { return !holding || !running; });
    }
    const std::string response =
        "HTTP/1.1 " + std::to_string(status.load()) + " Test\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    // MSG_NOSIGNAL turns a client that has hung up into a failed send, which is not counted,
    // instead of a signal that ends the process.
    if (::send(client, response.data(), response.size(), MSG_NOSIGNAL) > 0) ++answered;
}

}  // namespace cornered::testing
