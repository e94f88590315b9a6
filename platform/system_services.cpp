/*
 * OpenUri() passes an address unchanged to the backend's OpenAddress() once IsOpenableUri() has
 * accepted its characters; nothing is looked up or decoded.
 */
#include "platform/system_services.h"

#include <chrono>

#include "platform/log.h"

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
        // The cast keeps bytes above 0x7F, as in UTF-8, from comparing as negative and being
        // refused where char is signed.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

void DeviceSystem::Quit() {
    // Calling an empty std::function throws, so without a callback quitting does nothing.
    if (quit) quit();
}

int64_t DeviceSystem::UtcNowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void DeviceSystem::OpenUri(const std::string& uri) {
    if (!IsOpenableUri(uri)) {
        Log("Not opening \"" + uri + "\": it is not a web address");
        return;
    }
    OpenAddress(uri);
}

}  // namespace cornered
