#include "platform/desktop/desktop_system.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>

#include "platform/log.h"

extern char** environ;

namespace cornered {

void DesktopSystem::Quit() {
    if (quit) quit();
}

int64_t DesktopSystem::UtcNowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool DesktopSystem::IsOpenableUri(const std::string& uri) {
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
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

void DesktopSystem::OpenUri(const std::string& uri) {
    if (!IsOpenableUri(uri)) {
        Log("Not opening \"" + uri + "\": it is not a web address");
        return;
    }
    // The browser outlives the game; its exit status is reaped by nobody we wait for.
    std::signal(SIGCHLD, SIG_IGN);
    std::string program = "xdg-open";
    std::string address = uri;
    char* arguments[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, arguments, environ) != 0) {
        Log("Could not open " + uri + ": xdg-open is not available");
    }
}

}  // namespace cornered
