// Reading match reports back from analytics lines: the game's own lines give the matches,
// old reports get their level from the selected level, and a damaged line is skipped and
// counted without costing the lines around it.
#include "design/match_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_analytics_client.h"

namespace cornered {
namespace {

// Gives a report in the old form, without the played level or an escape position. The values are
// text, so a test can pass ones that are no number, and the selected level also serves as the
// highest unlocked one.
AnalyticsParameters Report(const std::string& selected, const std::string& status, const std::string& chaseTime,
                           const std::string& speedUps, const std::string& slowDowns) {
    return {{"AppUuid", "id"},          {"SelectedLevel", selected}, {"MaxUnlockedLevel", selected},
            {"GameStatus", status},     {"ChaseTime", chaseTime},    {"AnyCaught", "False"},
            {"SpeedUpCount", speedUps}, {"SlowDownCount", slowDowns}};
}

// Works on its own copy and returns it, so calls can be nested to add several parameters. It
// appends and does not replace, so use it for names Report does not set.
AnalyticsParameters With(AnalyticsParameters parameters, const std::string& name, const std::string& value) {
    parameters.emplace_back(name, value);
    return parameters;
}

// The line comes from the game's own writer, so these tests also fail if the writer and the reader
// stop agreeing on the format. The time and the id are fixed.
std::string Line(const AnalyticsParameters& parameters) {
    return FileAnalyticsClient::EventJson("ChaseLevelEvent", parameters, 1798246095, "report-id");
}

TEST(MatchRecords, TheGamesLinesGiveTheirMatches) {
    // A win has moved the selected level on to 8 while the match was played on 7, so the two
    // parameters disagree on purpose.
    const AnalyticsParameters won =
        With(With(Report("8", "GAME_WON", "3.7", "2", "0"), "PlayedLevel", "7"), "EscapePosition", "");
    // The escape position is written in tenths: -400 is read as -40.0 and -50 as -5.0.
    const AnalyticsParameters lost =
        With(With(Report("4", "GAME_LOST", "12,5", "0", "3"), "PlayedLevel", "4"), "EscapePosition", "-400,-25,-50");
    const AnalyticsParameters left = With(Report("2", "GAME_PAUSED", "0.5", "1", "1"), "PlayedLevel", "2");
    // The blank line in the middle and the newline at the end must add neither a record nor
    // damage.
    const MatchRecordsRead read = ReadMatchRecords(Line(won) + "\n" + Line(lost) + "\n\n" + Line(left) + "\n");
    // An ASSERT, because the checks below index the records and must not run with fewer than
    // three.
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.damagedLines, 0u);
    EXPECT_EQ(read.records[0].level, 7);  // not the selected level a win advanced to
    EXPECT_EQ(read.records[0].end, MatchEnd::Won);
    EXPECT_FLOAT_EQ(read.records[0].chaseTime, 3.7f);
    EXPECT_EQ(read.records[0].speedUps, 2);
    EXPECT_FALSE(read.records[0].escapePosition);
    EXPECT_EQ(read.records[1].end, MatchEnd::Lost);
    EXPECT_FLOAT_EQ(read.records[1].chaseTime, 12.5f);  // a device's decimal comma
    EXPECT_EQ(read.records[1].slowDowns, 3);
    // Stops the test here if there is no position, since the next checks dereference it.
    ASSERT_TRUE(read.records[1].escapePosition);
    EXPECT_FLOAT_EQ(read.records[1].escapePosition->x, -40.0f);
    EXPECT_FLOAT_EQ(read.records[1].escapePosition->z, -5.0f);
    EXPECT_EQ(read.records[2].end, MatchEnd::Left);
}

// Without a played level the status decides: a win on selected level 4 means level 3 was played, a
// loss or a pause means 4. A win with 15 selected could be level 14 moving on or level 15 staying
// put, so no level is chosen.
TEST(MatchRecords, ReportsWithoutThePlayedLevelGetItFromTheSelectedLevel) {
    struct Case {
        std::string selected;
        std::string status;
        int level;  // 0: unclear
    };
    const std::vector<Case> cases = {
        {"4", "GAME_WON", 3},                                                    // a win selects the next level
        {"4", "GAME_LOST", 4},   {"4", "GAME_PAUSED", 4}, {"1", "GAME_WON", 1},  // the tutorial's win keeps level 1
        {"15", "GAME_WON", 0},                                                   // level 14 or 15
        {"15", "GAME_LOST", 15},
    };
    for (const Case& c : cases) {
        const MatchReportRead read = ReadMatchReport(Report(c.selected, c.status, "5", "0", "0"));
        // A missing record counts as 0 here, so the unclear row expects both no record and the
        // flag.
        EXPECT_EQ(read.record ? read.record->level : 0, c.level) << c.selected << " " << c.status;
        EXPECT_EQ(read.levelUnclear, c.level == 0) << c.selected << " " << c.status;
    }
}

// Each bad line stands between two copies of a good one, so the reader must carry on after the
// damage as well as before it.
TEST(MatchRecords, ADamagedLineIsSkippedAndCountedAndTheOthersAreRead) {
    const std::string good = Line(With(Report("3", "GAME_LOST", "9.1", "1", "0"), "PlayedLevel", "3"));
    // The rows built with Report otherwise hold valid values, so the one that is off causes the
    // damage. For example, 99999999999 is above the int limit of 2147483647, and a played level of
    // 16 is damage even though the selected level 3 is valid.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"torn", good.substr(0, good.size() / 2)},
        {"not JSON", "ChaseLevelEvent 3 GAME_LOST"},
        {"not an object", "[1, 2, 3]"},
        {"no event name", R"({"parameters": []})"},
        {"parameters not a list", R"({"event": "ChaseLevelEvent", "parameters": {"GameStatus": "GAME_WON"}})"},
        {"a parameter without a text value",
         R"({"event": "ChaseLevelEvent", "parameters": [{"name": "GameStatus", "value": 3}]})"},
        {"no status", Line({{"SelectedLevel", "3"}, {"ChaseTime", "1"}})},
        {"a status of no end", Line(Report("3", "GAME_IN_PLAY", "1", "0", "0"))},
        {"a chase time that is a word", Line(Report("3", "GAME_WON", "long", "0", "0"))},
        {"a chase time beyond any number", Line(Report("3", "GAME_WON", "1e999", "0", "0"))},
        {"a negative chase time", Line(Report("3", "GAME_WON", "-2", "0", "0"))},
        {"a negative count", Line(Report("3", "GAME_WON", "2", "-1", "0"))},
        {"a count beyond int", Line(Report("3", "GAME_WON", "2", "99999999999", "0"))},
        {"level 16", Line(With(Report("3", "GAME_WON", "2", "0", "0"), "PlayedLevel", "16"))},
        {"no level at all",
         Line({{"GameStatus", "GAME_LOST"}, {"ChaseTime", "1"}, {"SpeedUpCount", "0"}, {"SlowDownCount", "0"}})},
        {"an escape that is no position", Line(With(Report("3", "GAME_LOST", "2", "0", "0"), "EscapePosition", "x"))},
        {"nested 100,000 deep", std::string(100'000, '[') + std::string(100'000, ']')},
        {"bytes that are not UTF-8", "{\"event\": \"\xff\xfe\"}"},
    };
    for (const auto& [what, line] : damaged) {
        const MatchRecordsRead read = ReadMatchRecords(good + "\n" + line + "\n" + good);
        EXPECT_EQ(read.records.size(), 2u) << what;
        EXPECT_EQ(read.damagedLines, 1u) << what;
        EXPECT_EQ(read.firstDamage.rfind("line 2: ", 0), 0u) << what << ": " << read.firstDamage;
        // The message has to stay short even for the row of 200,000 brackets, so it cannot quote
        // the whole line.
        EXPECT_LT(read.firstDamage.size(), 400u) << what;
    }
}

// Three outcomes are kept apart: the match gives a record, the other event is counted on its own,
// and the line of spaces counts as nothing.
TEST(MatchRecords, OtherEventsAreLeftAsideWithoutCountingAsDamage) {
    const MatchRecordsRead read =
        ReadMatchRecords(FileAnalyticsClient::EventJson("AppStarted", {}, 1, "start-id") + "\n" +
                         Line(With(Report("2", "GAME_WON", "1", "0", "0"), "PlayedLevel", "2")) + "\n   \n");
    EXPECT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.otherEvents, 1u);
    EXPECT_EQ(read.damagedLines, 0u);
}

}  // namespace
}  // namespace cornered
