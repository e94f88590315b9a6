// What the game asks of the operating system: quit, open a web page, the app's package
// identifier and the current UTC time.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace cornered
