// The HTTP client of the build's network: libcurl natively, the browser's fetch on the web.
// The services are assembled from this one seam, so they never name a backend.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/http_client.h"

namespace cornered {

// `post` hands the client's completions to the main thread.
std::unique_ptr<HttpClient> MakeNetworkHttpClient(MainThreadPoster post);

}  // namespace cornered
