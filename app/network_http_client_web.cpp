#include "app/network_http_client.h"
#include "platform/headless/headless_services.h"

namespace cornered {

// Until the browser's fetch serves the game, every request is answered as offline.
std::unique_ptr<HttpClient> MakeNetworkHttpClient(MainThreadPoster post) {
    return std::make_unique<ScriptedHttpClient>(std::move(post));
}

}  // namespace cornered
