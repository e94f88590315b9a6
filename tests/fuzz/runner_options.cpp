// The game's command line: the input is its arguments, each ended by a zero byte (which no
// argument can hold; the last needs none).
#include "app/runner_options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments{"cornered"};
    std::string argument;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(std::move(argument));
            argument.clear();
        } else {
            argument.push_back(static_cast<char>(data[i]));
        }
    }
    if (!argument.empty()) arguments.push_back(std::move(argument));
    std::vector<const char*> argv;
    for (const std::string& each : arguments) argv.push_back(each.c_str());
    argv.push_back(nullptr);
    cornered::RunnerOptions options;
    cornered::ParseRunnerOptions(static_cast<int>(arguments.size()), argv.data(), options);
    return 0;
}
