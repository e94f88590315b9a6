// What the game asks of the operating system: quit, open a web page, the app's package
// identifier and the current UTC time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace cornered {

class SystemServices {
public:
    virtual ~SystemServices() = default;

    virtual void Quit() = 0;
    virtual void OpenUri(const std::string& uri) = 0;
    virtual std::string PackageIdentifier() const = 0;
    // Whole seconds since 1970-01-01 00:00 UTC.
    virtual int64_t UtcNowSeconds() const = 0;
};

// An address worth handing to a browser: a scheme of letters, digits, '+', '-', '.'
// followed by ':', no spaces or control characters, not starting with '-'.
bool IsOpenableUri(const std::string& uri);

// What the systems of a player's device share, the desktop's and the browser's: quitting
// tells the backend's loop, the clock is the device's, and only an address IsOpenableUri
// accepts is handed on (any other is logged and dropped).
class DeviceSystem : public SystemServices {
public:
    DeviceSystem(std::string packageIdentifier, std::function<void()> onQuit)
        : package(std::move(packageIdentifier)), quit(std::move(onQuit)) {}

    void Quit() override;
    void OpenUri(const std::string& uri) final;
    std::string PackageIdentifier() const final { return package; }
    int64_t UtcNowSeconds() const final;

protected:
    // Opens an address IsOpenableUri accepted.
    virtual void OpenAddress(const std::string& uri) = 0;

private:
    std::string package;
    std::function<void()> quit;
};

}  // namespace cornered
