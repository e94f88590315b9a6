// The connectivity gate: drawn at set-up, closed in one load out of five (or always or never,
// as the settings say), it holds the level until a probe shows the device online, and then
// stays open for the rest of the scene. While it is closed one probe runs at a time, the next
// a second after a failed one's answer.
#pragma once

#include <functional>
#include <string>

#include "match/connectivity_probe.h"
#include "match/match_config.h"

namespace cornered {

class HttpClient;
class Random;
class SceneObject;

class ConnectivityGate {
public:
    static constexpr int PROBE_TIMEOUT_SECONDS = 5;
    // A failed probe is tried again this long after its answer, so an offline device is not
    // sent a request every frame.
    static constexpr float PROBE_RETRY_WAIT_SECONDS = 1.0f;

    // Set-up. The draw is made whatever the mode, so the generators made after it get the
    // same seeds whichever mode a repeatable run uses.
    void Draw(Random& random, ConnectivityCheck mode);

    bool IsOpen() const { return isConnectedToInternet; }

    // Starts a probe of `url` when one is due. `answer` runs with its result unless this gate
    // (and every copy of it) is gone by then.
    void ProbeIfDue(HttpClient& http, const std::string& url, float now, std::function<void(bool)> answer);
    // A probe's result: the gate opens, or the dialog shows and a probe is due again.
    void OnProbeAnswer(bool isConnected, float now, SceneObject* noInternetConnectionDialog);

private:
    bool checkInternetConnection = false;
    bool isConnectedToInternet = true;
    float nextProbeTime = 0.0f;
    ProbeToken probeToken;
};

}  // namespace cornered
