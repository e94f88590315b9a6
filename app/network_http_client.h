// The HTTP client of the build: libcurl natively, the browser's network on the web. The game's
// services get theirs only through here.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/http_client.h"

namespace cornered {

// `post` hands each completion to the main thread.
std::unique_ptr<HttpClient> MakeNetworkHttpClient(MainThreadPoster post);

}  // namespace cornered
