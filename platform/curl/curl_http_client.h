// The HTTP client on libcurl. Requests run one after another on a worker thread; each
// completion is handed to `post`, which delivers it on the main thread between frames.
// The time-out covers the whole request; a status outside 2xx is an error.
#pragma once

#include <functional>
#include <string>

#include "platform/background_worker.h"
#include "platform/http_client.h"

namespace cornered {

class CurlHttpClient : public HttpClient {
public:
    using Poster = std::function<void(std::function<void()>)>;
    explicit CurlHttpClient(Poster post);

    void Get(const std::string& url, int timeoutSeconds, Completion done) override;
    void PostJson(const std::string& url, const std::string& body, int timeoutSeconds, Completion done) override;

private:
    void Perform(const std::string& url, const std::string* jsonBody, int timeoutSeconds, Completion done);

    Poster poster;
    BackgroundWorker worker;  // last: joined before the poster goes away
};

}  // namespace cornered
