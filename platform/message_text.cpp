#include "platform/message_text.h"

namespace cornered {

std::string ShortForMessage(std::string_view text) {
    if (text.size() <= MAX_QUOTED_BYTES) return std::string(text);
    size_t cut = MAX_QUOTED_BYTES;
    // Back up over the continuation bytes of a UTF-8 character (at most three) so it is not split.
    for (int step = 0; step < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++step) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace cornered
