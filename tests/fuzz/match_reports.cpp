// An analytics file as cornered-report reads it from players' devices: every line read as a
// match report, then the play report page built from the matches.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "design/match_record.h"
#include "design/play_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cornered::PlayReport report;
    report.title = "fuzz";
    report.matches = cornered::ReadMatchRecords(text).records;
    cornered::BuildPlayReportPage(report);
    return 0;
}
