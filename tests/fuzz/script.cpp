// A runner script (--script FILE), read whole before the first frame.
#include "app/script.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cornered::ParseScript(text, "script.txt");
    return 0;
}
