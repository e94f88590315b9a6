// Checking and repairing UTF-8 from outside (hand-edited settings, texts given to the
// store): every maximal ill-formed part becomes one U+FFFD, as text decoders do.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cornered {

inline constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at `at`, or 0 when there is none; then
// `consumed` is the length of the maximal ill-formed part to replace (at least 1).
size_t Utf8SequenceLength(std::string_view text, size_t at, size_t& consumed);

// The text with every maximal ill-formed UTF-8 part replaced by U+FFFD; `replaced` tells
// whether there was any.
std::string ToValidUtf8(std::string_view text, bool& replaced);

}  // namespace cornered
