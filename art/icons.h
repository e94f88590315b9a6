// The game's icons, drawn by code in one consistent style: round or rounded-square plates
// with white symbols. Each is written as images/<name>.png by cornered-assets, and the app's
// own icons (for home screens, icon-<size>.png) beside the web page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cornered {

struct IconImage {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows from the top
};

std::vector<IconImage> DrawGameIcons();
std::vector<IconImage> DrawAppIcons();

}  // namespace cornered
