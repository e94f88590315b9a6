/*
 * Makes, reads and writes GUIDs over one 16-byte array whose order is the order of the text. Parse
 * and ToString mirror each other, so what ToString writes, Parse reads back to an equal value.
 */
#include "platform/guid.h"

namespace cornered {
namespace {

constexpr size_t TEXT_LENGTH = 36;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Guid Guid::New(Random& random) {
    Guid guid;
    for (size_t i = 0; i < guid.bytes.size(); i += 8) {
        uint64_t bits = random.NextBits();
        // Each 64-bit draw fills eight bytes, lowest bits first, so two draws make a GUID.
        for (size_t b = 0; b < 8; ++b) guid.bytes[i + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
    guid.bytes[6] = static_cast<uint8_t>((guid.bytes[6] & 0x0F) | 0x40);  // version 4
    guid.bytes[8] = static_cast<uint8_t>((guid.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return guid;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    // Braces count only as a pair around exactly 36 characters; a lone one fails the length check
    // below.
    if (text.size() == TEXT_LENGTH + 2 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, TEXT_LENGTH);
    }
    if (text.size() != TEXT_LENGTH) return std::nullopt;
    Guid guid;
    size_t byte = 0;
    for (size_t i = 0; i < TEXT_LENGTH;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        const int high = HexValue(text[i]);
        // Between dashes the digits come in pairs, so i is at most 34 here and i + 1 stays inside
        // the text.
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        guid.bytes[byte++] = static_cast<uint8_t>(high * 16 + low);
        i += 2;
    }
    return guid;
}

std::string Guid::ToString() const {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    text.reserve(TEXT_LENGTH);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, where Parse
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += HEX[bytes[i] >> 4];
        text += HEX[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace cornered
