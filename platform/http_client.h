// A minimal HTTP client: one GET with a time-out, completed on the main thread between
// frames. A status outside 2xx, a time-out or a network failure is an error.
#pragma once

#include <functional>
#include <string>

namespace cornered {

struct HttpResult {
    bool isError = true;
    long status = 0;        // the HTTP status, 0 when no response arrived
    std::string errorText;  // why it failed, empty on success
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResult&)>;

    virtual ~HttpClient() = default;
    // Starts the request; `done` runs on the main thread between frames, exactly once.
    virtual void Get(const std::string& url, int timeoutSeconds, Completion done) = 0;
};

}  // namespace cornered
