// A minimal HTTP client: a GET, or a POST of a JSON body, with a time-out, completed on the
// main thread between frames. A status outside 2xx, a time-out or a network failure is an
// error. Each backend supplies its own (libcurl on the desktop).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace cornered {

struct HttpResult {
    bool isError = true;
    long status = 0;        // the HTTP status; 0 when no response arrived, or one the browser hides
    std::string errorText;  // why it failed, empty on success
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResult&)>;

    virtual ~HttpClient() = default;
    // Starts the request; `done` runs on the main thread between frames, exactly once.
    virtual void Get(const std::string& url, int timeoutSeconds, Completion done) = 0;
    // As Get, sending `body` as application/json; `done` may be empty.
    virtual void PostJson(const std::string& url, const std::string& body, int timeoutSeconds, Completion done) = 0;
};

// Whether the text is an http:// or https:// address with a host and no blanks or control
// characters: what a setting must hold to name an address the game sends requests to.
bool IsHttpAddress(std::string_view url);

}  // namespace cornered
