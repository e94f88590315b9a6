// The grid's text forms: a position text ("x,y,z" in tenths) and a move text read back, and
// what the game then does with a position read from outside text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/constants.h"
#include "board/utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using cornered::Utils;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const cornered::Vec3 position = Utils::GetVector3(text);
    Utils::GetString(position);
    Utils::GetPositionIndex(position, cornered::Constants::RESOLUTION_FACTOR);
    Utils::GetRoundedPosition(position, cornered::Constants::RESOLUTION_FACTOR);
    Utils::GetMoveFromMoveIndex(Utils::GetMoveIndex(text));
    return 0;
}
