// The band an escaper draws its running speed from at each match: whole tenths of a grid step
// a second, both ends included. Each level names its band (resources/levels/levelN.json,
// "escaperSpeed").
#pragma once

#include <cstdint>

namespace cornered {

struct EscaperSpeedBand {
    // An escaper built without a level (tests, tools) runs in the first levels' band.
    int32_t slowestTenths = 35;
    int32_t fastestTenths = 40;
};

}  // namespace cornered
