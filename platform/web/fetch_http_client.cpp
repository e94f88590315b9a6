#include "platform/web/fetch_http_client.h"

#include <emscripten/emscripten.h>

#include <unordered_map>
#include <utility>

namespace cornered {
namespace {

// How a request ended, as the page's script reports it (the numbers are shared with it).
enum class FetchEnd : int {
    Answered = 0,  // a response with a status
    Opaque = 1,    // a response without CORS: it came, its status is hidden
    TimedOut = 2,
    Failed = 3,   // no response: no network, refused, or blocked by the browser
    Offline = 4,  // the browser says it is offline; nothing was sent
    Beaconed = 5,
};

struct PendingRequest {
    const FetchHttpClient* owner;
    FetchHttpClient::Poster post;
    HttpClient::Completion done;
    int timeoutSeconds;
};

std::unordered_map<int, PendingRequest>& PendingRequests() {
    static std::unordered_map<int, PendingRequest> requests;
    return requests;
}

HttpResult ResultOf(FetchEnd end, int status, int timeoutSeconds) {
    HttpResult result;
    switch (end) {
        case FetchEnd::Answered:
            result.status = status;
            result.isError = status < 200 || status > 299;
            if (result.isError) result.errorText = "HTTP status " + std::to_string(status);
            break;
        case FetchEnd::Opaque:
        case FetchEnd::Beaconed:
            result.isError = false;
            break;
        case FetchEnd::TimedOut:
            result.errorText = "no answer within " + std::to_string(timeoutSeconds) + " s";
            break;
        case FetchEnd::Failed:
            result.errorText = "the request failed (no network, or refused or blocked by the browser)";
            break;
        case FetchEnd::Offline:
            result.errorText = "the browser is offline";
            break;
    }
    return result;
}

// Starts the fetch and answers through cornered_fetch_answered (at once when offline or
// when the browser has no fetch, as under node). A GET to another origin goes in no-cors
// mode; the body is read to its end, so the time-out covers all of it, as the libcurl
// client's does. The HTTP cache is bypassed: a stored answer says nothing of the network.
// clang-format off
EM_JS(void, StartFetch, (int id, const char* urlText, const char* bodyText, int timeoutMilliseconds), {
    var answer = function(end, status) { _cornered_fetch_answered(id, end, status); };
    if (typeof fetch !== "function" || typeof AbortController !== "function") {
        answer(3, 0);
        return;
    }
    if (typeof navigator !== "undefined" && navigator.onLine === false) {
        answer(4, 0);
        return;
    }
    var url = UTF8ToString(urlText);
    var body = bodyText ? UTF8ToString(bodyText) : null;
    var sameOrigin = false;
    try {
        sameOrigin = typeof location !== "undefined" && new URL(url, location.href).origin === location.origin;
    } catch (e) {
    }
    var request = {url: url, body: body, sameOrigin: sameOrigin, controller: new AbortController(),
                   timedOut: false, beaconed: false};
    if (!Module.corneredFetches) Module.corneredFetches = new Map();
    Module.corneredFetches.set(id, request);
    var timer = setTimeout(function() {
        request.timedOut = true;
        request.controller.abort();
    }, timeoutMilliseconds);
    var init = {signal: request.controller.signal, cache: "no-store"};
    if (body !== null) {
        init.method = "POST";
        init.headers = {"Content-Type": "application/json"};
        init.body = body;
        init.keepalive = true;
    } else if (!sameOrigin) {
        init.mode = "no-cors";
    }
    fetch(url, init)
        .then(function(response) {
            return response.arrayBuffer().then(function() {
                return response.type === "opaque" ? [1, 0] : [0, response.status];
            });
        })
        .catch(function() { return [request.beaconed ? 5 : (request.timedOut ? 2 : 3), 0]; })
        .then(function(end) {
            clearTimeout(timer);
            Module.corneredFetches.delete(id);
            answer(end[0], end[1]);
        });
});

// Where the browser honours keepalive, a post on its way already outlives the page, and a
// beacon would send it twice. Elsewhere each unanswered POST goes to the beacon queue and
// its fetch is cancelled, so that it is answered as beaconed; one the queue refuses (over
// its size limit) is left to its fetch. To another origin the body goes as plain text: a
// beacon with a JSON type needs a credentialed preflight that most collectors refuse.
EM_JS(void, BeaconPendingPosts, (), {
    if (!Module.corneredFetches || typeof Request !== "function" || "keepalive" in Request.prototype ||
        typeof navigator === "undefined" || typeof navigator.sendBeacon !== "function") {
        return;
    }
    Module.corneredFetches.forEach(function(request) {
        if (request.body === null || request.beaconed) return;
        var data = request.sameOrigin ? new Blob([request.body], {type: "application/json"}) : request.body;
        var queued = false;
        try {
            queued = navigator.sendBeacon(request.url, data);
        } catch (e) {
        }
        if (!queued) return;
        request.beaconed = true;
        request.controller.abort();
    });
});
// clang-format on

int nextRequestId = 1;

}  // namespace

FetchHttpClient::FetchHttpClient(Poster post) : poster(std::move(post)) {}

FetchHttpClient::~FetchHttpClient() {
    std::erase_if(PendingRequests(), [this](const auto& entry) { return entry.second.owner == this; });
}

void FetchHttpClient::Get(const std::string& url, int timeoutSeconds, Completion done) {
    Start(url, nullptr, timeoutSeconds, std::move(done));
}

void FetchHttpClient::PostJson(const std::string& url, const std::string& body, int timeoutSeconds, Completion done) {
    Start(url, &body, timeoutSeconds, std::move(done));
}

void FetchHttpClient::Start(const std::string& url, const std::string* jsonBody, int timeoutSeconds, Completion done) {
    if (!IsHttpAddress(url)) {
        // Only web addresses: a setting must not turn the client onto other schemes.
        HttpResult result;
        result.errorText = "not an http(s) address: " + url;
        if (done) poster([done = std::move(done), result] { done(result); });
        return;
    }
    const int seconds = timeoutSeconds > 0 ? timeoutSeconds : 1;
    const int id = nextRequestId++;
    PendingRequests().emplace(id, PendingRequest{this, poster, std::move(done), seconds});
    StartFetch(id, url.c_str(), jsonBody != nullptr ? jsonBody->c_str() : nullptr, seconds * 1000);
}

void SendPendingPostsByBeacon() { BeaconPendingPosts(); }

}  // namespace cornered

// The script's answer to StartFetch. Unknown ids belong to clients already destroyed.
extern "C" EMSCRIPTEN_KEEPALIVE void cornered_fetch_answered(int id, int end, int status) {
    using namespace cornered;
    auto& requests = PendingRequests();
    const auto found = requests.find(id);
    if (found == requests.end()) return;
    PendingRequest request = std::move(found->second);
    requests.erase(found);
    if (!request.done) return;
    const HttpResult result = ResultOf(static_cast<FetchEnd>(end), status, request.timeoutSeconds);
    request.post([done = std::move(request.done), result] { done(result); });
}
