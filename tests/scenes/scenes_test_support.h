// Shared by the scene tests: a fresh temporary folder, and the resource folders.
#pragma once

#include "tests/support/resource_folders.h"
#include "tests/support/temp_folder.h"

namespace cornered::scenes_test {

using testing::BUILD_RESOURCES;
using testing::SOURCE_RESOURCES;
using testing::TempFolder;

}  // namespace cornered::scenes_test
