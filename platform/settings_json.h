// The JSON type of the settings file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cornered {

// Floats as 32-bit numbers end to end: written with the shortest round-tripping digits for
// a float and parsed with strtof, so no value passes through a double rounding.
using SettingsJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

}  // namespace cornered
