// The HTTP client in the browser, on its fetch. The rules are the libcurl client's: the
// time-out covers the whole request, a status outside 2xx is an error, only http(s)
// addresses are fetched. What the browser adds:
// - a GET to another origin goes without CORS and its opaque answer counts as a success:
//   the connectivity probe only asks whether the network answers, and an address that
//   sends no CORS headers would otherwise always read as offline;
// - while the browser says it is offline, every request is answered as failed at once;
// - a POST is sent with keepalive, so it outlives the page; where the browser ignores
//   keepalive, the posts still on their way when the page is hidden go out as beacons
//   (SendPendingPostsByBeacon).
// Completions are handed to `post`; a client destroyed first drops its answers.
#pragma once

#include <functional>
#include <string>

#include "platform/http_client.h"

namespace cornered {

class FetchHttpClient : public HttpClient {
public:
    using Poster = std::function<void(std::function<void()>)>;
    explicit FetchHttpClient(Poster post);
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void Get(const std::string& url, int timeoutSeconds, Completion done) override;
    void PostJson(const std::string& url, const std::string& body, int timeoutSeconds, Completion done) override;

private:
    void Start(const std::string& url, const std::string* jsonBody, int timeoutSeconds, Completion done);

    Poster poster;
};

// Where the browser ignores keepalive, hands every POST of every fetch client still waiting
// for its answer to the browser's beacon queue, which sends it even when the page is closed
// or frozen next; each post handed over is answered as a success with status 0. Elsewhere
// those posts outlive the page already, and it does nothing. Call it when the page is
// hidden, after the game has heard it is in the background (so that the reports it logs
// then are among them).
void SendPendingPostsByBeacon();

}  // namespace cornered
