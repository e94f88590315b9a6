#include "platform/headless/headless_services.h"

namespace cornered {

void ScriptedHttpClient::Get(const std::string& url, int, Completion done) {
    requestedUrls.push_back(url);
    HttpResult result;
    result.errorText = "offline";
    if (!results.empty()) {
        result = results.front();
        results.pop_front();
    }
    poster([done = std::move(done), result] { done(result); });
}

}  // namespace cornered
