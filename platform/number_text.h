// Numbers in texts people type or edit: command-line options, the page's address options,
// script lines, and the whole numbers of stored texts (a timestamp, a report's counts). They
// are plain decimal: an optional '-', digits and, for a decimal number, a '.' with more
// digits. Blanks, '+', hexadecimal, exponents and words such as "inf" are refused, so a
// mistyped value is reported instead of running as another number.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>
#include <system_error>

namespace cornered {

// The whole number of the text within the range of T, or nothing.
template <std::integral T>
std::optional<T> ParseWholeNumber(std::string_view text) {
    T value{};
    const char* const end = text.data() + text.size();
    // from_chars reads exactly this form: no blanks, no '+', no base prefix, and no '-' for
    // an unsigned type.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// The finite number of the text, or nothing.
std::optional<double> ParseDecimalNumber(std::string_view text);

}  // namespace cornered
