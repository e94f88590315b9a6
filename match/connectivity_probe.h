// The connectivity probe: one GET of an address with a time-out, answered on the main thread
// with whether it completed without error (a failure to connect, a time-out and a status
// outside 2xx all count as offline).
//
// A probe belongs to an owner, the match controller: the owner holds a token and the probe
// holds it weakly, so once the owner is gone (its scene was left) the answer is dropped and
// the callback never runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace cornered {

class HttpClient;

// The owner's side of a probe: alive as long as the owner wants answers.
using ProbeToken = std::shared_ptr<const bool>;
inline ProbeToken MakeProbeToken() { return std::make_shared<const bool>(true); }

// Starts the probe; `done` runs once, on the main thread, unless `owner` has expired by then.
void StartConnectivityProbe(HttpClient& http, const std::string& url, int timeoutSeconds, const ProbeToken& owner,
                            std::function<void(bool isConnected)> done);

}  // namespace cornered
