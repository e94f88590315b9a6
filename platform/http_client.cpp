/*
 * Checks the form of an address by its characters, scheme and host, without contacting anything.
 */
#include "platform/http_client.h"

#include <cctype>

namespace cornered {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lower-cased, so the prefix must be given in lower case.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsHttpAddress(std::string_view url) {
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

}  // namespace cornered
