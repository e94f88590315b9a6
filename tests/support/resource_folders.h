// The game's resource folders as a test program sees them: the sources' (layouts and levels)
// and the build's (with the layouts' maps and the sounds).
#pragma once

#include <filesystem>

namespace cornered::testing {

inline const std::filesystem::path SOURCE_RESOURCES = CORNERED_SOURCE_RESOURCES;
inline const std::filesystem::path BUILD_RESOURCES = CORNERED_BUILD_RESOURCES;

}  // namespace cornered::testing
