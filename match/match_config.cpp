#include "match/match_config.h"

#include <cctype>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace cornered {
namespace {

constexpr const char* RANDOM_TEXT = "random";
constexpr const char* ALWAYS_TEXT = "always";
constexpr const char* NEVER_TEXT = "never";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<ConnectivityCheck> ParseConnectivityCheck(std::string_view text) {
    if (text == RANDOM_TEXT) return ConnectivityCheck::Random;
    if (text == ALWAYS_TEXT) return ConnectivityCheck::Always;
    if (text == NEVER_TEXT) return ConnectivityCheck::Never;
    return std::nullopt;
}

std::string ConnectivityCheckText(ConnectivityCheck mode) {
    switch (mode) {
        case ConnectivityCheck::Always: return ALWAYS_TEXT;
        case ConnectivityCheck::Never: return NEVER_TEXT;
        case ConnectivityCheck::Random: break;
    }
    return RANDOM_TEXT;
}

bool IsProbeAddress(std::string_view url) {
    for (const char c : url) {
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return false;
    }
    size_t schemeLength = 0;
    if (StartsWithIgnoringCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithIgnoringCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    const std::string_view rest = url.substr(schemeLength);
    const size_t hostEnd = rest.find_first_of("/?#");
    return (hostEnd == std::string_view::npos ? rest.size() : hostEnd) > 0;
}

MatchConfig ReadMatchConfig(const SettingsStore& settings) {
    MatchConfig config;
    const std::string url = settings.GetString(MatchConfig::PROBE_URL_KEY, "");
    if (!url.empty()) {
        if (IsProbeAddress(url)) {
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
