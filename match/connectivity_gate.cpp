#include "match/connectivity_gate.h"

#include <cstdint>
#include <utility>

#include "match/activation.h"
#include "platform/random.h"

namespace cornered {
namespace {

// The draw: a value in [1, 11); 1 and 2 close the gate, one load in five.
constexpr int32_t GATE_DRAW_MIN = 1;
constexpr int32_t GATE_DRAW_END = 11;
constexpr int32_t GATE_DRAW_CLOSED_BELOW = 3;

}  // namespace

void ConnectivityGate::Draw(Random& random, ConnectivityCheck mode) {
    probeToken = MakeProbeToken();
    const int32_t r = random.Range(GATE_DRAW_MIN, GATE_DRAW_END);
    bool closed = r < GATE_DRAW_CLOSED_BELOW;
    if (mode == ConnectivityCheck::Always) closed = true;
    if (mode == ConnectivityCheck::Never) closed = false;
    checkInternetConnection = closed;
    isConnectedToInternet = !closed;
}

void ConnectivityGate::ProbeIfDue(HttpClient& http, const std::string& url, float now,
                                  std::function<void(bool)> answer) {
    if (!checkInternetConnection || now < nextProbeTime) return;
    // Set again only by a failed probe's answer, so one probe runs at a time.
    checkInternetConnection = false;
    StartConnectivityProbe(http, url, PROBE_TIMEOUT_SECONDS, probeToken, std::move(answer));
}

void ConnectivityGate::OnProbeAnswer(bool isConnected, float now, SceneObject* noInternetConnectionDialog) {
    isConnectedToInternet = isConnected;
    match_detail::SetActive(noInternetConnectionDialog, !isConnected);
    checkInternetConnection = !isConnected;
    if (!isConnected) nextProbeTime = now + PROBE_RETRY_WAIT_SECONDS;
}

}  // namespace cornered
