// GUIDs: random version-4 identifiers in the standard text form
// xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx (lower-case hexadecimal).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/random.h"

namespace cornered {

class Guid {
public:
    static Guid New(Random& random);
    // Accepts the standard form, in either case, optionally in braces; nothing otherwise.
    static std::optional<Guid> Parse(std::string_view text);

    std::string ToString() const;
    bool operator==(const Guid&) const = default;

private:
    std::array<uint8_t, 16> bytes{};
};

}  // namespace cornered
