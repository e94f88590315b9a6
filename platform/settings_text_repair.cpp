/*
 * Builds a repaired copy of the text in one pass from front to back. Run() chooses by the
 * character at the current position: a quote starts a text, structure and blanks are copied, and
 * anything else is a word judged as a whole. After that choice, Copy() and Replace() alone append
 * output and move the position, so the two stay in step; Replace() also counts the repair.
 */
#include "platform/settings_text_repair.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/settings_json.h"
#include "platform/utf8.h"

namespace cornered {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view STRUCTURE_AND_BLANKS = "{}[]:, \t\n\r";
constexpr std::string_view BLANKS = " \t\n\r";
// STRUCTURE_AND_BLANKS plus the quote, the characters at which Run() does not call Word(). A word
// is therefore at least one byte long and the loop moves on; keep the two sets in step.
constexpr std::string_view WORD_ENDS = "{}[]:, \t\n\r\"";
constexpr std::string_view SIMPLE_ESCAPES = "\"\\/bfnrt";
constexpr std::string_view REPLACEMENT_ESCAPE = "\\ufffd";
constexpr size_t UNICODE_ESCAPE_LENGTH = 6;  // \uXXXX

// The code unit of the \uXXXX escape at `at`, or nothing when there is none.
std::optional<unsigned> UnicodeEscape(std::string_view text, size_t at) {
    if (at + UNICODE_ESCAPE_LENGTH > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    unsigned unit = 0;
    for (size_t i = at + 2; i < at + UNICODE_ESCAPE_LENGTH; ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        // Most significant digit first: "00e9" gives 0, 0, 14, then 14 * 16 + 9 = 233.
        unit = unit * 16 + digit;
    }
    return unit;
}

bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

class Repair {
public:
    explicit Repair(std::string_view text) : in(text) {}

    RepairedSettingsText Run() {
        // Passed through first, or the mark's bytes would reach Word() as the start of a value.
        if (in.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) Copy(BYTE_ORDER_MARK.size());
        while (at < in.size()) {
            if (in[at] == '"') {
                Text();
            } else if (STRUCTURE_AND_BLANKS.find(in[at]) != std::string_view::npos) {
                Copy(1);
            } else {
                Word();
            }
        }
        return {std::move(out), repairs};
    }

private:
    void Copy(size_t length) {
        out.append(in.substr(at, length));
        at += length;
    }

    void Replace(size_t length, std::string_view replacement) {
        out.append(replacement);
        at += length;
        ++repairs;
    }

    // From the opening quote to the closing one, or to the end of a text cut short (which
    // leaves the file as broken as it was).
    void Text() {
        Copy(1);
        while (at < in.size() && in[at] != '"') {
            // Unsigned, because where char is signed a byte of 0x80 or more would be negative and
            // pass for a control character below.
            const auto byte = static_cast<unsigned char>(in[at]);
            size_t consumed = 0;
            if (in[at] == '\\') {
                Escape();
            } else if (byte < 0x20) {
                char escaped[8] = {};
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                Replace(1, escaped);
            } else if (Utf8SequenceLength(in, at, consumed) > 0) {
                Copy(consumed);
            } else {
                Replace(consumed, REPLACEMENT_CHARACTER);
            }
        }
        if (at < in.size()) Copy(1);
    }

    // At a backslash inside a text.
    void Escape() {
        // Both bytes go together, so the quote of \" is not taken by Text() for the closing one. A
        // backslash that ends the input is copied alone.
        if (at + 1 >= in.size() || SIMPLE_ESCAPES.find(in[at + 1]) != std::string_view::npos) {
            Copy(std::min<size_t>(2, in.size() - at));
            return;
        }
        const std::optional<unsigned> unit = UnicodeEscape(in, at);
        if (!unit) {
            // An escape JSON does not have: the backslash becomes U+FFFD, what follows stays.
            Replace(1, REPLACEMENT_ESCAPE);
            return;
        }
        if (IsHighSurrogate(*unit)) {
            const std::optional<unsigned> next = UnicodeEscape(in, at + UNICODE_ESCAPE_LENGTH);
            if (next && IsLowSurrogate(*next)) {
                Copy(2 * UNICODE_ESCAPE_LENGTH);
                return;
            }
        }
        if (IsHighSurrogate(*unit) || IsLowSurrogate(*unit)) {
            Replace(UNICODE_ESCAPE_LENGTH, REPLACEMENT_ESCAPE);
        } else {
            Copy(UNICODE_ESCAPE_LENGTH);
        }
    }

    // A value outside quotes: a literal or a number, read by the same parser as the file.
    // Words with nothing but blanks between them are one value that no parser takes.
    void Word() {
        size_t end = WordEnd(at);
        bool several = false;
        // `end` moves only to the end of a further word, so blanks after the last one stay outside
        // the replacement. "1 5, 2" becomes "null, 2", with one repair counted.
        for (size_t next = NextNonBlank(end); next < in.size() && IsWordStart(in[next]); next = NextNonBlank(end)) {
            end = WordEnd(next);
            several = true;
        }
        const std::string_view word = in.substr(at, end - at);
        if (!several && SettingsJson::accept(word)) {
            Copy(word.size());
        } else {
            Replace(word.size(), "null");
        }
    }

    // With nothing found the search returns npos, the largest size_t, which min() turns into the
    // end of the text.
    size_t WordEnd(size_t from) const { return std::min(in.find_first_of(WORD_ENDS, from), in.size()); }
    size_t NextNonBlank(size_t from) const { return std::min(in.find_first_not_of(BLANKS, from), in.size()); }
    static bool IsWordStart(char c) { return c != '"' && STRUCTURE_AND_BLANKS.find(c) == std::string_view::npos; }

    std::string_view in;
    size_t at = 0;
    std::string out;
    size_t repairs = 0;
};

}  // namespace

RepairedSettingsText RepairSettingsText(std::string_view text) { return Repair(text).Run(); }

}  // namespace cornered
