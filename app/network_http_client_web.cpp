#include "app/network_http_client.h"
#include "platform/web/fetch_http_client.h"

namespace cornered {

std::unique_ptr<HttpClient> MakeNetworkHttpClient(MainThreadPoster post) {
    return std::make_unique<FetchHttpClient>(std::move(post));
}

}  // namespace cornered
