// The play report: one HTML page with, per level, the win rate and its 95 % interval, the
// chase times of won and lost matches, where the escapers got away (on the layout's
// picture, sized by count) and the aids used per match. The figures are inline SVG and the
// page has no scripts or outside files, so it works opened from disk.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "design/match_record.h"
#include "escaper/board_layout.h"

namespace cornered {

struct PlayReport {
    std::string title;
    std::vector<std::string> notes;  // what the matches are and what was skipped
    std::vector<MatchRecord> matches;
    std::map<int32_t, BoardLayout> layouts;  // by layout number; a level without one has no exits picture
};

std::string BuildPlayReportPage(const PlayReport& report);

}  // namespace cornered
