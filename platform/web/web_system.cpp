/*
 * Passes the game's system requests on to the page, filtering addresses first, and reads the time
 * from the system clock.
 */
#include "platform/web/web_system.h"

#include <chrono>

#include "platform/log.h"
#include "platform/web/web_page.h"

namespace cornered {

void WebSystem::Quit() {
    // The game is told before the page; an empty callback is skipped.
    if (quit) quit();
    PageQuit();
}

void WebSystem::OpenUri(const std::string& uri) {
    if (!IsOpenableUri(uri)) {
        Log("Not opening \"" + uri + "\": it is not a web address");
        return;
    }
    PageOpenUri(uri);
}

int64_t WebSystem::UtcNowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace cornered
