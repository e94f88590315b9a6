/*
 * Stops the game through the base class first, then passes quits and addresses on to the page.
 */
#include "platform/web/web_system.h"

#include "platform/web/web_page.h"

namespace cornered {

void WebSystem::Quit() {
    DeviceSystem::Quit();
    PageQuit();
}

void WebSystem::OpenAddress(const std::string& uri) { PageOpenUri(uri); }

}  // namespace cornered
