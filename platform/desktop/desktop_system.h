// The operating system as the desktop game sees it: quitting closes the window at the end of
// the frame, web pages open in the user's browser (xdg-open, given the address as its one
// argument, never through a shell).
#pragma once

#include <functional>
#include <string>

#include "platform/system_services.h"

namespace cornered {

class DesktopSystem : public SystemServices {
public:
    DesktopSystem(std::string packageIdentifier, std::function<void()> onQuit)
        : package(std::move(packageIdentifier)), quit(std::move(onQuit)) {}

    void Quit() override;
    void OpenUri(const std::string& uri) override;
    std::string PackageIdentifier() const override { return package; }
    int64_t UtcNowSeconds() const override;

private:
    std::string package;
    std::function<void()> quit;
};

}  // namespace cornered
