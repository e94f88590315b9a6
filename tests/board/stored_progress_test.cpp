/*
 * Checks how progress values are read from the settings and repaired there. Each case fills a
 * fresh store, which may hold a value of the wrong type or outside its range, and compares what
 * StoredProgress makes of it. Reading replaces a bad value only in the result and logs nothing,
 * whereas WriteLevelDefaults puts the replacement into the store and logs it. The log capture
 * starts after the store is filled, so only the call under test can add lines.
 */
#include "board/stored_progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "board/constants.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace cornered {
namespace {

constexpr int32_t INT_MIN_VALUE = std::numeric_limits<int32_t>::min();
constexpr int32_t INT_MAX_VALUE = std::numeric_limits<int32_t>::max();

// What a settings file can hold under a key: nothing, or a value of one of the three types.
using Stored = std::variant<std::monostate, int32_t, float, std::string>;

// A variant holds one alternative at a time, so at most one of these branches runs. With
// std::monostate none does, and the key stays missing.
void Store(SettingsStore& settings, const char* key, const Stored& stored) {
    if (const auto* value = std::get_if<int32_t>(&stored)) settings.SetInt(key, *value);
    if (const auto* value = std::get_if<float>(&stored)) settings.SetFloat(key, *value);
    if (const auto* value = std::get_if<std::string>(&stored)) settings.SetString(key, *value);
}

// Names the type along with the value, so that a failure for the text "7" can be told from one for
// the number 7.
std::string Describe(const char* key, const Stored& stored) {
    if (const auto* value = std::get_if<int32_t>(&stored)) return std::string(key) + " " + std::to_string(*value);
    if (const auto* value = std::get_if<float>(&stored)) return std::string(key) + " float " + std::to_string(*value);
    if (const auto* value = std::get_if<std::string>(&stored)) return std::string(key) + " text \"" + *value + "\"";
    return std::string(key) + " missing";
}

// Lets one table cover all four readers by choosing the reader from the key. A key not compared
// here falls through to the hint reader, so a further key needs its own branch before the last
// return.
int32_t ReadAsInt(const SettingsStore& settings, std::string_view key) {
    if (key == Constants::SELECTED_LEVEL) return StoredProgress::SelectedLevel(settings);
    if (key == Constants::MAX_UNLOCKED_LEVEL) return StoredProgress::MaxUnlockedLevel(settings);
    // The tutorial state is cast to its number so that it fits the table's integer column.
    if (key == Constants::NAVIGATION_CONTROLS_EDUCATION)
        return static_cast<int32_t>(StoredProgress::Tutorial(settings));
    return StoredProgress::LastShownHint(settings);
}

TEST(StoredProgress, EachValueReadsAsItsDefaultWhenMissingOfAnotherTypeOrOutsideItsRange) {
    struct Case {
        const char* key;
        Stored stored;
        int32_t read;
    };
    const char* const selected = Constants::SELECTED_LEVEL;
    const char* const unlocked = Constants::MAX_UNLOCKED_LEVEL;
    const char* const tutorial = Constants::NAVIGATION_CONTROLS_EDUCATION;
    const char* const hint = Constants::LAST_SHOWN_EDUCATIONAl_TEXT_INDEX;
    const std::vector<Case> cases = {
        // No level, or no level of the game, is level 1.
        {selected, {}, 1},
        {selected, 1, 1},
        {selected, 7, 7},
        {selected, 15, 15},
        {selected, 0, 1},
        {selected, 16, 1},
        {selected, -3, 1},
        {selected, INT_MIN_VALUE, 1},
        {selected, INT_MAX_VALUE, 1},
        {selected, std::string("7"), 1},
        {selected, 7.0f, 1},
        // Level 1 is always open; progress edited past the levels keeps every level open.
        {unlocked, {}, 1},
        {unlocked, 1, 1},
        {unlocked, 6, 6},
        {unlocked, 15, 15},
        {unlocked, 0, 1},
        {unlocked, -3, 1},
        {unlocked, INT_MIN_VALUE, 1},
        {unlocked, 16, 15},
        {unlocked, INT_MAX_VALUE, 15},
        {unlocked, std::string("9"), 1},
        {unlocked, 9.0f, 1},
        // 0 not done, 1 done, 2 skipped; a state the game does not know is not done.
        {tutorial, {}, 0},
        {tutorial, 0, 0},
        {tutorial, 1, 1},
        {tutorial, 2, 2},
        {tutorial, 3, 0},
        {tutorial, -1, 0},
        {tutorial, std::string("1"), 0},
        {tutorial, 1.0f, 0},
        // -1 before the first hint, then 0..2; another index is none shown yet.
        {hint, {}, -1},
        {hint, -1, -1},
        {hint, 0, 0},
        {hint, 2, 2},
        {hint, 3, -1},
        {hint, -2, -1},
        {hint, INT_MIN_VALUE, -1},
        {hint, std::string("1"), -1},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps a value from an earlier row from standing in for a
        // missing one.
        SettingsStore settings;
        Store(settings, c.key, c.stored);
        const ScopedLogCapture log;
        EXPECT_EQ(ReadAsInt(settings, c.key), c.read) << Describe(c.key, c.stored);
        EXPECT_TRUE(log.Lines().empty()) << Describe(c.key, c.stored) << ": read every frame, never logged";
    }
}

// Both values count as they are read, not as they are stored. A selected level of 99 reads as 1
// and a tutorial state of 5 reads as 0, so each still gives a tutorial match, while level 15 gives
// none whatever the tutorial value is.
TEST(StoredProgress, TheTutorialIsTheFirstLevelsMatchUntilDoneOrSkipped) {
    struct Case {
        Stored selected;
        Stored tutorial;
        bool tutorialMatch;
    };
    const std::vector<Case> cases = {
        {{}, {}, true}, {1, 0, true},  {1, 1, false}, {1, 2, false},
        {2, 0, false},  {99, 0, true}, {1, 5, true},  {15, std::string("0"), false},
    };
    for (const Case& c : cases) {
        SettingsStore settings;
        Store(settings, Constants::SELECTED_LEVEL, c.selected);
        Store(settings, Constants::NAVIGATION_CONTROLS_EDUCATION, c.tutorial);
        EXPECT_EQ(StoredProgress::IsTutorialMatch(settings), c.tutorialMatch)
            << Describe(Constants::SELECTED_LEVEL, c.selected) << ", "
            << Describe(Constants::NAVIGATION_CONTROLS_EDUCATION, c.tutorial);
    }
}

// The written column is true when at least one level had to be stored. The logLines column counts
// only stored values that were replaced: the first run fills two missing levels without a line,
// while 40 and 0 become 15 and 1 with two lines.
TEST(StoredProgress, TheFirstRunDefaultsStoreBothLevelsAsTheyReadAndNameEachValueReplaced) {
    struct Case {
        const char* label;
        Stored unlocked;
        Stored selected;
        int32_t unlockedAfter;
        int32_t selectedAfter;
        bool written;
        size_t logLines;
    };
    const std::vector<Case> cases = {
        {"first run", {}, {}, 1, 1, true, 0},
        {"levels of the game", 6, 4, 6, 4, false, 0},
        {"past the levels and none", 40, 0, 15, 1, true, 2},
        {"below the levels", -2, -7, 1, 1, true, 2},
        {"no whole numbers", std::string("6"), 4.0f, 1, 1, true, 2},
        {"only the selected level is bad", 6, 16, 6, 1, true, 1},
    };
    // The row with 6 and 16 shows that the levels are repaired separately: 6 stays, 16 becomes 1,
    // and one line is logged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SettingsStore settings;
        Store(settings, Constants::MAX_UNLOCKED_LEVEL, c.unlocked);
        Store(settings, Constants::SELECTED_LEVEL, c.selected);
        const ScopedLogCapture log;
        EXPECT_EQ(StoredProgress::WriteLevelDefaults(settings), c.written);
        EXPECT_EQ(settings.GetInt(Constants::MAX_UNLOCKED_LEVEL), c.unlockedAfter);
        EXPECT_EQ(settings.GetInt(Constants::SELECTED_LEVEL), c.selectedAfter);
        EXPECT_EQ(log.Lines().size(), c.logLines);
        // The count stays 0 even for rows that were written: the call changes the values in the
        // store but leaves saving to its caller.
        EXPECT_EQ(settings.SaveCount(), 0) << "the main menu saves them with its other defaults";
    }
}

}  // namespace
}  // namespace cornered
