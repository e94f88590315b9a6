// Making a hand-edited settings file readable value by value. A JSON parser refuses a whole
// text for one bad value (a number beyond the float range, one byte that is not UTF-8, a
// lone surrogate escape), which would cost the player all progress; the repair leaves every
// readable value as it is and changes only what no parser would take:
// - in a text (member names too): bytes that are not UTF-8, lone surrogate escapes and
//   escapes JSON does not have become U+FFFD; control characters are escaped;
// - outside texts: a word that is not a JSON literal or a number a 32-bit float holds
//   (1e999, NaN, tru), and words with only blanks between them ("1 5", "true 1"), become
//   one null, which the store skips as a value of the wrong type.
// Brackets, braces, commas, colons and quotes are never touched, so a file whose structure
// is damaged still fails to parse.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cornered {

struct RepairedSettingsText {
    std::string text;
    size_t repairs = 0;  // the values and characters changed; 0 when the text was valid
};

RepairedSettingsText RepairSettingsText(std::string_view text);

}  // namespace cornered
