// Outside input quoted in a message. A hand-edited file or a script can hold a value of
// megabytes; a message shows only its start, so one bad value cannot flood a log or a
// terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cornered {

constexpr size_t MAX_QUOTED_BYTES = 60;

// The text itself when it has at most MAX_QUOTED_BYTES bytes, else its start up to a
// character boundary followed by "...".
std::string ShortForMessage(std::string_view text);

}  // namespace cornered
