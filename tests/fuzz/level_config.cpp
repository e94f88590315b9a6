// A level file (levelN.json) as a chase scene reads it.
#include "scenes/level_config.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cornered::ParseLevelConfig(text, "level1.json");
    return 0;
}
