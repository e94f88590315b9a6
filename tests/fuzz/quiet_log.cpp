// Linked into every fuzz target: the readers log each problem of bad input, which is their
// expected answer, so the fuzzer's own output would drown in those lines.
#include <string_view>

#include "platform/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cornered::SetLogSink([](std::string_view) {});
    return 0;
}
