// The browser as the game sees it: Quit stops the game and the page shows its goodbye, web
// and store addresses are opened by the page, the clock is the browser's.
#pragma once

#include <string>

#include "platform/system_services.h"

namespace cornered {

class WebSystem : public DeviceSystem {
public:
    using DeviceSystem::DeviceSystem;

    void Quit() override;

protected:
    void OpenAddress(const std::string& uri) override;
};

}  // namespace cornered
