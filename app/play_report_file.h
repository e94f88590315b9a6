// Writing the play report page (design/play_report.h) for the runner's --win-rates --report
// and for cornered-report, with the layouts of a resource folder for its pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "design/play_report.h"

namespace cornered {

// Every layout of the resource folder; one that cannot be read is left out and its
// problem added to `notes`.
std::map<int32_t, BoardLayout> LoadReportLayouts(const std::filesystem::path& resourceFolder,
                                                 std::vector<std::string>& notes);

// Writes the page; false, with the problem on standard error after `tool`, when it cannot.
bool WritePlayReport(const std::filesystem::path& file, const PlayReport& report, const char* tool);

}  // namespace cornered
