#include "platform/desktop/desktop_system.h"

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

#include "platform/log.h"

extern char** environ;

namespace cornered {

void DesktopSystem::OpenAddress(const std::string& uri) {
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
