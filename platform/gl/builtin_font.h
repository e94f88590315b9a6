// A small font drawn into the program: capitals, digits and ASCII punctuation on a 5 x 7
// grid (lower case shows as capitals). The text renderer falls back to it when the font file
// cannot be read, so every label still says something.
#pragma once

#include <array>
#include <optional>

namespace cornered {

struct BuiltinGlyph {
    static constexpr int WIDTH = 5;
    static constexpr int HEIGHT = 7;
    // Rows from the top; '#' is ink.
    std::array<const char*, HEIGHT> rows{};
};

// The glyph of a printable ASCII character, or nothing for characters it does not have.
std::optional<BuiltinGlyph> FindBuiltinGlyph(char32_t codepoint);

}  // namespace cornered
