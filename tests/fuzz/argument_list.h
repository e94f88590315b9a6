// A command line from the fuzzer's bytes: each argument ended by a zero byte (which no
// argument can hold; the last needs none), after the program's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cornered::fuzz {

class ArgumentList {
public:
    ArgumentList(const char* program, const uint8_t* data, size_t size) : arguments{program} {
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
        for (const std::string& each : arguments) pointers.push_back(each.c_str());
        pointers.push_back(nullptr);
    }

    int Count() const { return static_cast<int>(arguments.size()); }
    const char* const* Values() const { return pointers.data(); }

private:
    std::vector<std::string> arguments;
    std::vector<const char*> pointers;
};

}  // namespace cornered::fuzz
