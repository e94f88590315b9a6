// The map builder's command line: the input is its arguments, each ended by a zero byte.
#include "app/maps_options.h"

#include "tests/fuzz/argument_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const cornered::fuzz::ArgumentList arguments("cornered-maps", data, size);
    cornered::MapsOptions options;
    cornered::ParseMapsOptions(arguments.Count(), arguments.Values(), options);
    return 0;
}
