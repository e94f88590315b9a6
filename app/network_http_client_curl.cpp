/*
 * Backs the network client with libcurl, moving the completion poster into it.
 */
#include "app/network_http_client.h"
#include "platform/curl/curl_http_client.h"

namespace cornered {

std::unique_ptr<HttpClient> MakeNetworkHttpClient(MainThreadPoster post) {
    return std::make_unique<CurlHttpClient>(std::move(post));
}

}  // namespace cornered
