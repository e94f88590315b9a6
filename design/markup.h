// Small helpers for the SVG and HTML the design tools write: every text put into markup goes
// through EscapeMarkup, so a layout name or a value read from outside cannot open a tag.
#pragma once

#include <string>
#include <string_view>

namespace cornered {

// The text with & < > " ' replaced by their character references; fit for element content
// and for quoted attribute values alike.
std::string EscapeMarkup(std::string_view text);

// A coordinate or measure: at most `decimals` decimals, no trailing zeros, "." as the point.
std::string MarkupNumber(double value, int decimals = 1);

}  // namespace cornered
