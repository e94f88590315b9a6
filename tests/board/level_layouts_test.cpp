/*
 * Checks two ways to a level's layout with tables of inputs and expected results. The direct
 * lookup gives no layout for a number outside 1 to 15, while the lookup through the settings falls
 * back to layout 1.
 */
#include <gtest/gtest.h>

#include <limits>

#include "board/constants.h"
#include "board/utils.h"
#include "platform/settings_store.h"

namespace cornered {
namespace {

// Each row equals (level - 1) % 5 + 1: level 10 gives 9 % 5 + 1 = 5, and level 11 starts again at
// 1.
TEST(LevelLayouts, FifteenLevelsCycleThroughFiveLayouts) {
    const std::vector<std::pair<int32_t, int32_t>> rows = {
        {1, 1}, {2, 2},  {3, 3},  {4, 4},  {5, 5},  {6, 1},  {7, 2},  {8, 3},
        {9, 4}, {10, 5}, {11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5},
    };
    for (const auto& [level, layout] : rows) EXPECT_EQ(Utils::GetLayoutForLevel(level), layout) << level;
}

TEST(LevelLayouts, OtherLevelNumbersHaveNoLayout) {
    for (const int32_t level :
         {0, -1, 16, 20, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        EXPECT_EQ(Utils::GetLayoutForLevel(level), std::nullopt) << level;
    }
}

TEST(LevelLayouts, SelectedLevelNamesTheLayout) {
    struct Case {
        std::optional<int32_t> stored;
        int32_t layout;
    };
    const std::vector<Case> cases = {
        // A fresh installation has no selected level yet and plays layout 1, as does a stored
        // level that is no level.
        {std::nullopt, 1},
        {1, 1},
        {5, 5},
        {10, 5},
        {15, 5},
        {11, 1},
        {7, 2},
        {14, 4},
        {0, 1},
        {16, 1},
        {-3, 1},
        {std::numeric_limits<int32_t>::max(), 1},
    };
    for (const Case& c : cases) {
        SettingsStore settings;
        // Without a stored value the key stays unset, which is a different case from a stored 0.
        if (c.stored) settings.SetInt(Constants::SELECTED_LEVEL, *c.stored);
        EXPECT_EQ(Utils::GetFileSuffixForTheSelectedLevel(settings), c.layout) << c.stored.value_or(-999);
    }
}

}  // namespace
}  // namespace cornered
