/*
 * Sends one GET and reduces its result to online or offline, handing the answer on only while the
 * owner's token is still alive.
 */
#include "match/connectivity_probe.h"

#include "platform/http_client.h"

namespace cornered {

void StartConnectivityProbe(HttpClient& http, const std::string& url, int timeoutSeconds, const ProbeToken& owner,
                            std::function<void(bool isConnected)> done) {
    // The request keeps a weak reference, so it never prolongs the owner's token.
    const std::weak_ptr<const bool> weakOwner = owner;
    http.Get(url, timeoutSeconds, [weakOwner, done = std::move(done)](const HttpResult& result) {
        if (weakOwner.expired()) return;
        done(!result.isError);
    });
}

}  // namespace cornered
