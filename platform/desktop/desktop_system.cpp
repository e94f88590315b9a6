/*
 * Hands quitting to a callback, reads the wall clock, and starts xdg-open as a separate process
 * for addresses that IsOpenableUri accepts, without waiting for it to finish.
 */
#include "platform/desktop/desktop_system.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>

#include "platform/log.h"

extern char** environ;

namespace cornered {

void DesktopSystem::Quit() {
    // Calling an empty std::function would throw, so without a callback this does nothing.
    if (quit) quit();
}

int64_t DesktopSystem::UtcNowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void DesktopSystem::OpenUri(const std::string& uri) {
    if (!IsOpenableUri(uri)) {
        Log("Not opening \"" + uri + "\": it is not a web address");
        return;
    }
    // The browser outlives the game; its exit status is reaped by nobody we wait for.
    std::signal(SIGCHLD, SIG_IGN);
    // The argument array takes non-const char pointers, hence these writable copies.
    std::string program = "xdg-open";
    std::string address = uri;
    char* arguments[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, arguments, environ) != 0) {
        Log("Could not open " + uri + ": xdg-open is not available");
    }
}

}  // namespace cornered
