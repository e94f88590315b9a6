/*
 * Checks an address in two passes: the scheme up to the first colon, then the whole text for
 * blanks and control characters.
 */
#include "platform/system_services.h"

namespace cornered {

bool IsOpenableUri(const std::string& uri) {
    const size_t colon = uri.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    const char first = uri[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = uri[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    for (const char c : uri) {
        // Compared as unsigned, so that UTF-8 bytes above 0x7F pass instead of counting as
        // negative.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace cornered
