/*
 * Checks how FileAnalyticsClient trims its log once an append takes it past a byte cap. LogWithCap
 * prepares a log in a temporary folder, lets a real client append numbered events and returns the
 * file's text, which the tests compare with text built by EventLine and EventLines. The two sides
 * can be equal because both use the clock value 7 and the same placeholder for the event ids.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_analytics_client.h"
#include "platform/text_file.h"
#include "tests/support/event_ids.h"
#include "tests/support/temp_folder.h"

namespace cornered {
namespace {

// The start of a line a power cut left.
const std::string TORN = R"({"event":"ChaseLevelEvent","time":1,"param)";

// One event line of the capped client's clock, numbered by its one parameter.
std::string EventLine(int number) {
    return FileAnalyticsClient::EventJson("ChaseLevelEvent", {{"Number", std::to_string(number)}}, 7,
                                          std::string(testing::PLACEHOLDER_EVENT_ID)) +
           "\n";
}

// Writes `existing` as the log, logs events `first`..`last` with the cap, and returns the log.
std::string LogWithCap(const std::string& existing, int first, int last, std::optional<uintmax_t> capBytes) {
    testing::TempFolder folder("analytics-cap");
    if (!existing.empty()) folder.Write(FileAnalyticsClient::FILE_NAME, existing);
    {
        // The client has a block of its own, so it is flushed and destroyed before the log is
        // read.
        FileAnalyticsClient client(
            folder.Path(), [] { return int64_t{7}; }, {}, capBytes);
        for (int number = first; number <= last; ++number) {
            client.LogEvent("ChaseLevelEvent", {{"Number", std::to_string(number)}});
        }
        client.Flush();
    }
    return testing::WithPlaceholderEventIds(
        ReadTextFile(folder.Path() / FileAnalyticsClient::FILE_NAME).value_or("<no file>"));
}

std::string EventLines(int first, int last) {
    std::string lines;
    for (int number = first; number <= last; ++number) lines += EventLine(number);
    return lines;
}

TEST(AnalyticsFileCap, AFileOverTheCapKeepsItsNewestWholeLines) {
    const uintmax_t lineBytes = EventLine(100).size();
    // The numbers used here all have three digits, so whole lines are equally long and the cap can
    // be counted in lines.
    const uintmax_t cap = lineBytes * 20;  // three quarters of it hold the newest 15 lines
    struct Case {
        const char* what;
        std::string existing;
        int first, last;
        std::string expected;
    };
    // With 20 lines allowed, the 21st causes a cut to 15: 100 to 120 becomes 106 to 120. Five more
    // events make 20 again, exactly the cap, and nothing is cut. A torn line takes up bytes too,
    // so only 107 to 119 fit beside it and 120.
    const Case cases[] = {
        {"under the cap nothing goes", EventLines(100, 109), 110, 119, EventLines(100, 119)},
        {"the append that passes the cap drops the oldest", EventLines(100, 119), 120, 120, EventLines(106, 120)},
        {"then it grows again up to the cap", EventLines(100, 119), 120, 125, EventLines(106, 125)},
        {"a file left far over the cap is cut on the next event", EventLines(100, 199), 200, 200, EventLines(186, 200)},
        {"a torn last line is ended and counts as a line", EventLines(100, 119) + TORN, 120, 120,
         EventLines(107, 119) + TORN + "\n" + EventLine(120)},
        {"under the cap a torn last line is ended as always", EventLines(100, 101) + TORN, 102, 102,
         EventLines(100, 101) + TORN + "\n" + EventLine(102)},
    };
    for (const Case& c : cases) {
        const std::string log = LogWithCap(c.existing, c.first, c.last, cap);
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_LE(log.size(), cap) << c.what;
    }
}

TEST(AnalyticsFileCap, WithoutACapEveryEventIsKept) {
    EXPECT_EQ(LogWithCap(EventLines(100, 199), 200, 210, std::nullopt), EventLines(100, 210));
}

TEST(AnalyticsFileCap, AnEventLargerThanTheCapLeavesAnEmptyLog) {
    // No whole line fits in half a line, so the old events go too. An empty string, unlike "<no
    // file>", means the file is still there.
    EXPECT_EQ(LogWithCap(EventLines(100, 101), 102, 102, EventLine(102).size() / 2), "");
}

}  // namespace
}  // namespace cornered
