// Analytics lines compared as text: every event's own id is random, so tests put one fixed
// id of the same length in its place.
#pragma once

#include <regex>
#include <string>

namespace cornered::testing {

inline constexpr const char* PLACEHOLDER_EVENT_ID = "00000000-0000-4000-8000-000000000000";

inline std::string WithPlaceholderEventIds(const std::string& text) {
    static const std::regex id(R"re("id":"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")re");
    return std::regex_replace(text, id, std::string("\"id\":\"") + PLACEHOLDER_EVENT_ID + "\"");
}

}  // namespace cornered::testing
