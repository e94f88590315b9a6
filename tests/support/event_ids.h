// Analytics lines compared as text: every event's own id is random, so tests put one fixed
// id of the same length in its place.
#pragma once

#include <string>
#include <string_view>

namespace cornered::testing {

inline constexpr std::string_view PLACEHOLDER_EVENT_ID = "00000000-0000-4000-8000-000000000000";

inline std::string WithPlaceholderEventIds(std::string text) {
    constexpr std::string_view FIELD = "\"id\":\"";
    for (size_t at = text.find(FIELD); at != std::string::npos; at = text.find(FIELD, at + 1)) {
        const size_t id = at + FIELD.size();
        if (text.size() > id + PLACEHOLDER_EVENT_ID.size() && text[id + PLACEHOLDER_EVENT_ID.size()] == '"') {
            text.replace(id, PLACEHOLDER_EVENT_ID.size(), PLACEHOLDER_EVENT_ID);
        }
    }
    return text;
}

}  // namespace cornered::testing
