/*
 * Maps the connectivity mode to and from its settings text, and builds a MatchConfig from the
 * SettingsStore. ReadMatchConfig starts from the struct's own defaults and overwrites a field only
 * when the stored text passes its check. Both directions use the same three constants, so a text
 * from ConnectivityCheckText parses back to the same mode.
 */
#include "match/match_config.h"

#include "platform/http_client.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace cornered {
namespace {

constexpr const char* RANDOM_TEXT = "random";
constexpr const char* ALWAYS_TEXT = "always";
constexpr const char* NEVER_TEXT = "never";

}  // namespace

std::optional<ConnectivityCheck> ParseConnectivityCheck(std::string_view text) {
    // The comparison is exact and case-sensitive: "Always" gives nullopt, which ReadMatchConfig
    // logs before it keeps Random.
    if (text == RANDOM_TEXT) return ConnectivityCheck::Random;
    if (text == ALWAYS_TEXT) return ConnectivityCheck::Always;
    if (text == NEVER_TEXT) return ConnectivityCheck::Never;
    return std::nullopt;
}

std::string ConnectivityCheckText(ConnectivityCheck mode) {
    switch (mode) {
        case ConnectivityCheck::Always:
            return ALWAYS_TEXT;
        case ConnectivityCheck::Never:
            return NEVER_TEXT;
        case ConnectivityCheck::Random:
            break;
    }
    // Random arrives here through its break, so the function returns a text on every path, even
    // for a value outside the three enumerators.
    return RANDOM_TEXT;
}

MatchConfig ReadMatchConfig(const SettingsStore& settings) {
    MatchConfig config;
    const std::string url = settings.GetString(MatchConfig::PROBE_URL_KEY, "");
    if (!url.empty()) {
        if (IsHttpAddress(url)) {
            config.probeUrl = url;
        } else {
            Log(std::string("Setting ") + MatchConfig::PROBE_URL_KEY + " \"" + url +
                "\" is not an http(s) address; probing " + MatchConfig::DEFAULT_PROBE_URL + " instead");
        }
    }
    const std::string mode = settings.GetString(MatchConfig::CONNECTIVITY_CHECK_KEY, "");
    if (!mode.empty()) {
        if (const std::optional<ConnectivityCheck> parsed = ParseConnectivityCheck(mode)) {
            config.mode = *parsed;
        } else {
            Log(std::string("Setting ") + MatchConfig::CONNECTIVITY_CHECK_KEY + " \"" + mode +
                "\" is not random, always or never; using random");
        }
    }
    return config;
}

}  // namespace cornered
