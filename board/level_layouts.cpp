// Which board layout each level plays on, and the layout of the selected level.
#include "board/constants.h"
#include "board/stored_progress.h"
#include "board/utils.h"

namespace cornered {
namespace {

constexpr int32_t LAYOUT_COUNT = 5;

}  // namespace

const std::map<int32_t, int32_t>& Utils::LevelVsFileNameSuffixMap() {
    // Levels cycle through the layouts: 1, 6 and 11 share layout 1, and so on.
    static const std::map<int32_t, int32_t> LEVEL_VS_FILE_NAME_SUFFIX_MAP = [] {
        std::map<int32_t, int32_t> table;
        for (int32_t level = 1; level <= Constants::MAX_LEVEL; ++level)
            table.emplace(level, (level - 1) % LAYOUT_COUNT + 1);
        return table;
    }();
    return LEVEL_VS_FILE_NAME_SUFFIX_MAP;
}

std::optional<int32_t> Utils::GetLayoutForLevel(int32_t level) {
    const auto& table = LevelVsFileNameSuffixMap();
    const auto found = table.find(level);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

int32_t Utils::GetFileSuffixForTheSelectedLevel(const SettingsStore& settings) {
    return *GetLayoutForLevel(StoredProgress::SelectedLevel(settings));
}

}  // namespace cornered
