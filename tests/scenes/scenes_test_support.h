// Shared by the scene and runner tests: a fresh temporary folder, and the resource folders.
#pragma once

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace cornered::scenes_test {

inline const std::filesystem::path SOURCE_RESOURCES = CORNERED_SOURCE_RESOURCES;
inline const std::filesystem::path BUILD_RESOURCES = CORNERED_BUILD_RESOURCES;

using testing::TempFolder;

}  // namespace cornered::scenes_test
