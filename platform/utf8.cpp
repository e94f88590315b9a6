/*
 * Decodes UTF-8 one sequence at a time and rebuilds a text so that it holds only well-formed
 * sequences. ToValidUtf8 walks the text by the `consumed` count that Utf8SequenceLength sets on
 * success and failure alike; as it is at least 1, the walk ends.
 */
#include "platform/utf8.h"

namespace cornered {

size_t Utf8SequenceLength(std::string_view text, size_t at, size_t& consumed) {
    const auto byte = [&](size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(at);
    consumed = 1;
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        // Only the second byte has the narrowed range. E2 82 41 fails at i = 2, so E2 82 becomes
        // one replacement and 41 is read again as a letter; ED A0 80 fails at i = 1 and gives
        // three replacements.
        const bool inRange =
            at + i < text.size() && byte(at + i) >= (i == 1 ? low : 0x80) && byte(at + i) <= (i == 1 ? high : 0xBF);
        if (!inRange) {
            consumed = i;
            return 0;
        }
    }
    consumed = length;
    return length;
}

std::string ToValidUtf8(std::string_view text, bool& replaced) {
    replaced = false;
    std::string valid;
    valid.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t consumed = 0;
        if (Utf8SequenceLength(text, at, consumed) > 0) {
            valid.append(text.substr(at, consumed));
        } else {
            valid.append(REPLACEMENT_CHARACTER);
            replaced = true;
        }
        at += consumed;
    }
    return valid;
}

}  // namespace cornered
