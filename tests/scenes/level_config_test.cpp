// Level files: what a level designer may write, and the message every mistake gets.
#include "scenes/level_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "scenes_test_support.h"

namespace cornered {
namespace {

using scenes_test::TempFolder;

// Covers what the parser fills in for itself. With two escapers and no "secondEscaper" object,
// both of its distances come from defaults, 5 and 30. With the object present, each key is
// defaulted separately: the third case sets only closenessDistance, so it reads 2.5 and keeps 30.
// With one escaper the optional stays empty, and the last two columns of the case are not looked
// at.
TEST(LevelConfig, ReadsTheKeysAndGivesTheSecondEscaperItsDefaults) {
    struct Case {
        const char* text;
        float chaserSpeed;
        int escapers;
        bool hasSecond;
        float closeness;
        float safeDistance;
    };
    // The speeds 1 and 50 are the two ends of the accepted chaserSpeed range, and 5 and 220 are
    // the upper ends of the second escaper's distances, so narrowing a limit breaks a case here.
    // The fourth case also puts "escapers" first, since key order must not matter.
    const std::vector<Case> cases = {
        {R"({"chaserSpeed": 12, "escaperSpeed": [3.5, 4], "escapers": 1, "hints": true})", 12.0f, 1, false, 0.0f, 0.0f},
        {R"({"chaserSpeed": 9.5, "escaperSpeed": [3.5, 4], "escapers": 2, "hints": true})", 9.5f, 2, true, 5.0f, 30.0f},
        {R"({"chaserSpeed": 10, "escaperSpeed": [3.5, 4], "escapers": 2, "hints": true,
             "secondEscaper": {"closenessDistance": 2.5}})",
         10.0f, 2, true, 2.5f, 30.0f},
        {R"({"escapers": 2, "hints": true, "chaserSpeed": 1, "escaperSpeed": [3.5, 4],
             "secondEscaper": {"chaserSafeDistance": 220, "closenessDistance": 5}})",
         1.0f, 2, true, 5.0f, 220.0f},
        {R"({"chaserSpeed": 50, "escaperSpeed": [3.5, 4], "escapers": 1, "hints": true})", 50.0f, 1, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LevelConfigResult read = ParseLevelConfig(c.text, "level.json");
        // Fatal on purpose: the lines below dereference the level, which is empty after a failed
        // parse. The parser's own message is printed as the reason.
        ASSERT_TRUE(read.level) << read.error;
        // Exact comparison of floats works because every number in the cases, such as 9.5 or 2.5,
        // has an exact binary form. A new case with a value like 0.1 would depend on how the
        // parser rounds it.
        EXPECT_EQ(read.level->chaserSpeed, c.chaserSpeed);
        EXPECT_EQ(read.level->escapers, c.escapers);
        ASSERT_EQ(read.level->secondEscaper.has_value(), c.hasSecond);
        if (c.hasSecond) {
            EXPECT_EQ(read.level->secondEscaper->closenessDistance, c.closeness);
            EXPECT_EQ(read.level->secondEscaper->chaserSafeDistance, c.safeDistance);
        }
    }
}

// Speeds are written as decimals but kept as whole tenths, so 3.5 must arrive as the integer 35
// and can be compared without rounding trouble.
TEST(LevelConfig, ReadsTheEscapersSpeedBandInTenthsAndWhetherTheLevelShowsHints) {
    struct Case {
        const char* band;
        const char* hints;
        int32_t slowestTenths;
        int32_t fastestTenths;
        bool showsHints;
    };
    // 0.2 and 10 are the ends of the allowed range, and an equal pair such as 4.3 and 4.3 is a
    // valid band. The last case shows the tolerance: 1e-0 is simply 1 and gives 10, while
    // 2.9999999999 is near enough to 3 to give 30. A value clearly between two tenths, such as
    // 4.05, is refused in the bad-band test below.
    const std::vector<Case> cases = {
        {"[3.5, 4.0]", "true", 35, 40, true},   {"[4.1, 4.5]", "false", 41, 45, false},
        {"[4.6, 5]", "false", 46, 50, false},   {"[0.2, 10]", "true", 2, 100, true},
        {"[4.3, 4.3]", "false", 43, 43, false}, {"[1e-0, 2.9999999999]", "false", 10, 30, false},
    };
    for (const Case& c : cases) {
        // The band and the hints value are pasted in as raw JSON, so the text true becomes a
        // boolean and not a string.
        const std::string text = std::string(R"({"chaserSpeed": 12, "escapers": 1, "escaperSpeed": )") + c.band +
                                 R"(, "hints": )" + c.hints + "}";
        SCOPED_TRACE(text);
        const LevelConfigResult read = ParseLevelConfig(text, "level.json");
        ASSERT_TRUE(read.level) << read.error;
        EXPECT_EQ(read.level->escaperSpeed.slowestTenths, c.slowestTenths);
        EXPECT_EQ(read.level->escaperSpeed.fastestTenths, c.fastestTenths);
        EXPECT_EQ(read.level->hints, c.showsHints);
    }
}

// Most of these texts also lack "escaperSpeed" and "hints", yet the expected message is about
// another key. The cases therefore fix the order of the checks too: {"chaserSpeed": 12} must
// complain about "escapers" first. Moving a check in the parser can change which message comes
// out.
TEST(LevelConfig, NamesTheFileTheKeyAndTheProblem) {
    struct Case {
        const char* text;
        std::string expected;
    };
    // 1e999 is well-formed JSON but too large for a double, so it gets the out-of-range message
    // with the number as it was written. 1e38 does fit, so it reaches the ordinary limit check and
    // is printed back as 1e+38. Keys inside "secondEscaper" are named by their dotted path.
    const std::vector<Case> cases = {
        {"", "level.json: is not valid JSON"},
        {R"({"chaserSpeed": 12, )", "level.json: is not valid JSON"},
        {"[12, 1]", "level.json: must hold one JSON object of level keys"},
        {R"({"chaserSpeed": 1e999, "escapers": 1})", R"(level.json: "chaserSpeed" is out of range (found 1e999))"},
        {R"({"chaserSpeed": 12, "escapers": 2, "secondEscaper": {"closenessDistance": -1e999}})",
         R"(level.json: "secondEscaper.closenessDistance" is out of range (found -1e999))"},
        {R"({"chaserSpeed": 12, "escapers": 1, "speed": 3})", R"(level.json: "speed" is not a level key)"},
        {R"({"escapers": 1})", R"(level.json: "chaserSpeed" is missing)"},
        {R"({"chaserSpeed": "fast", "escapers": 1})", R"(level.json: "chaserSpeed" must be a number (found "fast"))"},
        {R"({"chaserSpeed": 0.5, "escapers": 1})", R"(level.json: "chaserSpeed" must be 1 to 50 (found 0.5))"},
        {R"({"chaserSpeed": 51, "escapers": 1})", R"(level.json: "chaserSpeed" must be 1 to 50 (found 51))"},
        {R"({"chaserSpeed": 12})", R"(level.json: "escapers" is missing)"},
        {R"({"chaserSpeed": 12, "escapers": 3})", R"(level.json: "escapers" must be 1 or 2 (found 3))"},
        {R"({"chaserSpeed": 12, "escapers": 1.5})", R"(level.json: "escapers" must be 1 or 2 (found 1.5))"},
        {R"({"chaserSpeed": 12, "escapers": "2"})", R"(level.json: "escapers" must be 1 or 2 (found "2"))"},
        {R"({"chaserSpeed": 12, "escapers": 1, "secondEscaper": {}})",
         R"(level.json: "secondEscaper" belongs only to a level with "escapers": 2)"},
        {R"({"chaserSpeed": 12, "escapers": 2, "secondEscaper": 5})", R"(level.json: "secondEscaper" must be {)"},
        {R"({"chaserSpeed": 12, "escapers": 2, "secondEscaper": {"speed": 5}})",
         R"(level.json: "secondEscaper.speed" is not a second-escaper key)"},
        {R"({"chaserSpeed": 12, "escapers": 2, "secondEscaper": {"closenessDistance": 0}})",
         R"(level.json: "secondEscaper.closenessDistance" must be 1 to 5 (found 0))"},
        {R"({"chaserSpeed": 12, "escapers": 2, "secondEscaper": {"closenessDistance": 10}})",
         R"(level.json: "secondEscaper.closenessDistance" must be 1 to 5 (found 10))"},
        {R"({"chaserSpeed": 12, "escapers": 2, "secondEscaper": {"chaserSafeDistance": 0}})",
         R"(level.json: "secondEscaper.chaserSafeDistance" must be above 0 and at most 220 (found 0))"},
        {R"({"chaserSpeed": 12, "escapers": 2, "secondEscaper": {"chaserSafeDistance": 1e38}})",
         R"(level.json: "secondEscaper.chaserSafeDistance" must be above 0 and at most 220 (found 1e+38))"},
        {R"({"chaserSpeed": 12, "escapers": 2, "secondEscaper": {"chaserSafeDistance": null}})",
         R"(level.json: "secondEscaper.chaserSafeDistance" must be a number (found null))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LevelConfigResult read = ParseLevelConfig(c.text, "level.json");
        EXPECT_FALSE(read.level);
        // Only the start of the message is compared, because some expectations stop early, such as
        // the one ending in "must be {". An error shorter than the expectation still fails, since
        // substr then returns the shorter text.
        EXPECT_EQ(read.error.substr(0, c.expected.size()), c.expected) << read.error;
    }
}

TEST(LevelConfig, NamesTheProblemOfABadSpeedBandOrHintsValue) {
    struct Case {
        const char* band;  // the rest of the line after "escaperSpeed", or nothing for no key
        const char* hints;
        std::string expected;
    };
    // The shared start of the message for a band of the wrong shape; each case adds the value
    // found and the closing bracket. That value is the parsed JSON written out again, so spaces
    // vanish and "fastest" comes before "slowest".
    const std::string band = R"("escaperSpeed" must be [SLOWEST, FASTEST] in grid steps a second (found )";
    // One message covers two different mistakes: 10.1 is in whole tenths but above 10, while 4.05
    // is in range but not in whole tenths. In [4.5, 4.1] each speed is valid alone, so only the
    // comparison of the two can refuse it.
    const std::vector<Case> cases = {
        {nullptr, "true", R"("escaperSpeed" is missing)"},
        {"4", "true", band + "4)"},
        {"[4]", "true", band + "[4])"},
        {"[3.5, 4, 4.5]", "true", band + "[3.5,4,4.5])"},
        {R"({"slowest": 3.5, "fastest": 4})", "true", band + R"({"fastest":4,"slowest":3.5}))"},
        {R"(["3.5", 4])", "true", R"("escaperSpeed[0]" must be a number (found "3.5"))"},
        {"[3.5, null]", "true", R"("escaperSpeed[1]" must be a number (found null))"},
        {"[0, 4]", "true", R"("escaperSpeed[0]" must be 0.2 to 10 in whole tenths (found 0))"},
        {"[0.1, 4]", "true", R"("escaperSpeed[0]" must be 0.2 to 10 in whole tenths (found 0.1))"},
        {"[-4, 4]", "true", R"("escaperSpeed[0]" must be 0.2 to 10 in whole tenths (found -4))"},
        {"[3.5, 10.1]", "true", R"("escaperSpeed[1]" must be 0.2 to 10 in whole tenths (found 10.1))"},
        {"[3.5, 1e308]", "true", R"("escaperSpeed[1]" must be 0.2 to 10 in whole tenths (found 1e+308))"},
        {"[3.5, 1e999]", "true", R"("escaperSpeed[1]" is out of range (found 1e999))"},
        {"[3.5, 4.05]", "true", R"("escaperSpeed[1]" must be 0.2 to 10 in whole tenths (found 4.05))"},
        {"[4.5, 4.1]", "true", R"("escaperSpeed" must name the slowest speed first (found [4.5,4.1]))"},
        {"[3.5, 4]", nullptr, R"("hints" is missing)"},
        {"[3.5, 4]", "1", R"("hints" must be true or false (found 1))"},
        {"[3.5, 4]", R"("true")", R"("hints" must be true or false (found "true"))"},
        {"[3.5, 4]", "null", R"("hints" must be true or false (found null))"},
    };
    for (const Case& c : cases) {
        std::string text = R"({"chaserSpeed": 12, "escapers": 1)";
        // A null pointer leaves the key out altogether, which is not the same as the text "null":
        // the first gives "is missing", the second a complaint about the value found.
        if (c.band != nullptr) text += std::string(R"(, "escaperSpeed": )") + c.band;
        if (c.hints != nullptr) text += std::string(R"(, "hints": )") + c.hints;
        text += "}";
        SCOPED_TRACE(text);
        const LevelConfigResult read = ParseLevelConfig(text, "level.json");
        EXPECT_FALSE(read.level);
        // The whole message must match here, so any added or changed wording shows up.
        EXPECT_EQ(read.error, "level.json: " + c.expected);
    }
}

TEST(LevelConfig, AFileThatCannotBeReadIsNamed) {
    const TempFolder folder("level-files");
    // Nothing has written level4.json, so the folder exists but the file does not.
    const LevelConfigResult missing = LoadLevelConfig(folder.Path() / "level4.json");
    EXPECT_FALSE(missing.level);
    EXPECT_EQ(missing.error, (folder.Path() / "level4.json").string() + ": cannot be read (missing or not readable)");
    const LevelConfigResult directory = LoadLevelConfig(folder.Path());
    EXPECT_FALSE(directory.level);
    EXPECT_NE(directory.error.find("is a folder"), std::string::npos);
    // Growing an empty file gives one a single byte over the limit without writing its contents.
    // The size message must win over the one for invalid JSON.
    const auto huge = folder.Write("level5.json", "");
    std::filesystem::resize_file(huge, MAX_READ_FILE_BYTES + 1);
    EXPECT_EQ(LoadLevelConfig(huge).error, huge.string() + ": " + std::string(FILE_TOO_LARGE));
    const auto file = folder.Write("levels/level2.json",
                                   R"({"chaserSpeed": 11, "escaperSpeed": [4, 4.5], "escapers": 2, "hints": false})");
    // Ties the path built for level 2 to levels/level2.json under the resource folder, then the
    // file is loaded to show that a good one passes.
    EXPECT_EQ(LevelFilePath(folder.Path(), 2), file);
    EXPECT_TRUE(LoadLevelConfig(file).level);
}

TEST(LevelConfig, EveryShippedLevelReads) {
    // The bound is written out, so a further level is read here only once it is raised. The check
    // in the loop is not fatal, so one bad file does not hide the next.
    for (int level = 1; level <= 15; ++level) {
        const LevelConfigResult read = LoadLevelConfig(LevelFilePath(scenes_test::SOURCE_RESOURCES, level));
        EXPECT_TRUE(read.level) << read.error;
    }
}

}  // namespace
}  // namespace cornered
