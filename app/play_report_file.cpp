/*
 * Loads the layouts that a play report draws and writes the finished page. A layout that cannot be
 * loaded costs only its own picture and leaves a note, while a page that cannot be written is
 * answered as a failure.
 */
#include "app/play_report_file.h"

#include <cstdio>

#include "board/utils.h"
#include "escaper/board_layout.h"
#include "platform/text_file.h"
#include "scenes/level_config.h"

namespace cornered {

std::map<int32_t, BoardLayout> LoadReportLayouts(const std::filesystem::path& resourceFolder,
                                                 std::vector<std::string>& notes) {
    std::map<int32_t, BoardLayout> layouts;
    for (int32_t number = 1; number <= Utils::GetLayoutCount(); ++number) {
        const BoardLayoutResult loaded = LoadBoardLayout(LayoutFilePath(resourceFolder, number));
        if (loaded.layout) {
            // Keyed by layout number, so a layout left out does not shift the ones after it:
            // without 2, layout 3 is still found under 3.
            layouts.emplace(number, *loaded.layout);
        } else {
            notes.push_back("No exits picture for layout " + std::to_string(number) + ": " + loaded.error);
        }
    }
    return layouts;
}

bool WritePlayReport(const std::filesystem::path& file, const PlayReport& report, const char* tool) {
    std::string error;
    if (WriteTextFileAtomically(file, BuildPlayReportPage(report), &error)) return true;
    std::fprintf(stderr, "%s: %s was not written (%s)\n", tool, file.string().c_str(), error.c_str());
    return false;
}

}  // namespace cornered
