// The browser as the game sees it: Quit stops the game and the page shows its goodbye, web
// and store addresses are opened by the page, the clock is the browser's.
#pragma once

#include <functional>
#include <string>

#include "platform/system_services.h"

namespace cornered {

class WebSystem : public SystemServices {
public:
    WebSystem(std::string packageIdentifier, std::function<void()> onQuit)
        : package(std::move(packageIdentifier)), quit(std::move(onQuit)) {}

    void Quit() override;
    // Only addresses IsOpenableUri accepts reach the page.
    void OpenUri(const std::string& uri) override;
    std::string PackageIdentifier() const override { return package; }
    int64_t UtcNowSeconds() const override;

private:
    std::string package;
    std::function<void()> quit;
};

}  // namespace cornered
