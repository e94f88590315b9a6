// gradients.json as the levels menu reads it: the input is the file in a resource folder of
// this process's own, and every preset the game asks for is looked up in it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/frame_boundary_task_runner.h"
#include "platform/resources.h"
#include "tests/support/temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const cornered::testing::TempFolder folder("fuzz-gradients");
    static const cornered::ResourceLoader resources(folder.Path(),
                                                    std::make_unique<cornered::FrameBoundaryTaskRunner>());
    folder.Write("gradients.json", std::string(reinterpret_cast<const char*>(data), size));
    for (const char* name : {"GreyGradient", "YellowGradient", ""}) resources.LoadGradientPreset(name);
    return 0;
}
