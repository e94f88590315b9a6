#include "platform/number_text.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace cornered {
namespace {

size_t DigitsAt(std::string_view text, size_t at) {
    size_t count = 0;
    while (at + count < text.size() && text[at + count] >= '0' && text[at + count] <= '9') ++count;
    return count;
}

}  // namespace

std::optional<double> ParseDecimalNumber(std::string_view text) {
    size_t at = text.substr(0, 1) == "-" ? 1 : 0;
    const size_t whole = DigitsAt(text, at);
    if (whole == 0) return std::nullopt;
    at += whole;
    if (at < text.size()) {
        if (text[at] != '.') return std::nullopt;
        const size_t fraction = DigitsAt(text, at + 1);
        if (fraction == 0 || at + 1 + fraction != text.size()) return std::nullopt;
    }
    // The game never changes the C locale, so strtod reads '.' as the decimal point; the
    // form checked above is all it reads.
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace cornered
