// The game's command line: the input is its arguments, each ended by a zero byte.
#include "app/runner_options.h"

#include "tests/fuzz/argument_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const cornered::fuzz::ArgumentList arguments("cornered", data, size);
    cornered::RunnerOptions options;
    cornered::ParseRunnerOptions(arguments.Count(), arguments.Values(), options);
    return 0;
}
