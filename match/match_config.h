// Game settings of a chase scene that are not player progress: where the connectivity probe
// goes and how the connectivity gate is drawn. They live in the SettingsStore under their
// own keys so that the desktop game (its settings file) and the headless runner (its
// --connectivity-check option) set them the same way; the controller reads them at set-up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cornered {

class SettingsStore;

// How the connectivity gate is drawn at set-up.
enum class ConnectivityCheck {
    Random,  // the game's own rule: closed in one load out of five
    Always,  // closed at every load, so a probe always runs
    Never,   // always open, no probe
};

struct MatchConfig {
    // A public address that answers a GET with an empty 2xx reply.
    static constexpr const char* DEFAULT_PROBE_URL = "https://www.google.com/generate_204";

    // Settings keys (texts).
    static constexpr const char* PROBE_URL_KEY = "probeUrl";
    static constexpr const char* CONNECTIVITY_CHECK_KEY = "connectivityCheck";

    std::string probeUrl = DEFAULT_PROBE_URL;
    ConnectivityCheck mode = ConnectivityCheck::Random;
};

// "random", "always" or "never"; nothing for any other text.
std::optional<ConnectivityCheck> ParseConnectivityCheck(std::string_view text);
std::string ConnectivityCheckText(ConnectivityCheck mode);

// The settings as stored; a missing key reads as its default, and a stored value that is
// not valid is logged and read as its default.
MatchConfig ReadMatchConfig(const SettingsStore& settings);

}  // namespace cornered
