/*
 * Records each requested URL, then posts the next prepared result to the request's callback
 * instead of calling it directly.
 */
#include "platform/headless/headless_services.h"

namespace cornered {

void ScriptedHttpClient::Get(const std::string& url, int, Completion done) {
    requestedUrls.push_back(url);
    Answer(std::move(done));
}

void ScriptedHttpClient::PostJson(const std::string& url, const std::string&, int, Completion done) {
    requestedUrls.push_back(url);
    Answer(std::move(done));
}

void ScriptedHttpClient::Answer(Completion done) {
    HttpResult result;
    result.errorText = "offline";
    if (!results.empty()) {
        result = results.front();
        results.pop_front();
    }
    // The result is captured by value because the task outlives this call; a request without a
    // callback still uses up one prepared result.
    if (done) poster([done = std::move(done), result] { done(result); });
}

}  // namespace cornered
