// The command line of cornered-maps (see its usage text in app/cornered_maps.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace cornered {

// A chaser position on the grid, or every free one.
struct PictureRequest {
    bool all = false;
    int32_t x = 0;
    int32_t z = 0;
};

struct MapsOptions {
    std::filesystem::path layoutFile;
    int layout = 0;
    std::filesystem::path outFolder;  // the picture file for a single picture
    std::optional<PictureRequest> picture;
    bool help = false;
};

// Fills `options` from the arguments; answers "" or what is wrong with them.
std::string ParseMapsOptions(int argc, const char* const* argv, MapsOptions& options);

}  // namespace cornered
