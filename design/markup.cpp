/*
 * Turns text and numbers into strings that can stand in SVG or HTML, one character or one value at
 * a time and without shared state.
 */
#include "design/markup.h"

#include <cmath>
#include <cstdio>

namespace cornered {

std::string EscapeMarkup(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            // Each input character is looked at once, so the & of an inserted reference is not
            // escaped again.
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string MarkupNumber(double value, int decimals) {
    // Infinity and NaN would print as words, which are no SVG coordinates.
    if (!std::isfinite(value)) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string number = text;
    // Zeros are cut only after a point, so 12.0 becomes 12 while 100 printed without decimals
    // stays 100.
    if (number.find('.') != std::string::npos) {
        while (number.back() == '0') number.pop_back();
        if (number.back() == '.') number.pop_back();
    }
    // A small negative value such as -0.04 prints as -0.0 and is cut to -0.
    if (number == "-0") number = "0";
    return number;
}

}  // namespace cornered
