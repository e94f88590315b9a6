// The operating system as the desktop game sees it: quitting closes the window at the end of
// the frame, web pages open in the user's browser (xdg-open, given the address as its one
// argument, never through a shell).
#pragma once

#include <string>

#include "platform/system_services.h"

namespace cornered {

class DesktopSystem : public DeviceSystem {
public:
    using DeviceSystem::DeviceSystem;

protected:
    void OpenAddress(const std::string& uri) override;
};

}  // namespace cornered
