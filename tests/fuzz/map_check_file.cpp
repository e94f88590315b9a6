// A map file's check file as a chase scene reads it, beside a small map text.
#include "escaper/map_check_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<cornered::MapFileCheck> check = cornered::ParseMapFileCheck(text);
    if (check) (void)cornered::FormatMapFileCheck(*check);
    (void)cornered::CheckFileProblem("0:23=1 23:0=4", text, check ? check->board : 0);
    return 0;
}
