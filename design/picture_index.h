// The page that flips through a layout's best-move pictures, one per chaser position: the
// arrow keys move the chaser to the next position in that direction that has a picture.
// It only shows the picture files beside it, so it works opened from disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cornered {

struct PictureIndexEntry {
    std::string file;  // beside the page
    int32_t x = 0;     // the chaser's position in world units
    int32_t z = 0;
};

std::string PictureIndexHtml(const std::string& title, const std::vector<PictureIndexEntry>& pictures);

}  // namespace cornered
