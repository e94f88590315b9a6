// The play report page: a section per level with its figures, escapes counted at the exit
// nearest to where they happened, and no text from outside able to open a tag.
#include "design/play_report.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "board/constants.h"

namespace cornered {
namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

Vec3 At(float x, float z) { return {x, Constants::MIN_Y, z}; }

BoardLayout TwoExits(const std::string& name) {
    BoardLayout layout;
    layout.name = name;
    layout.destinations = {At(-40, -10), At(45, -10)};
    layout.escaperStart = At(0, 50);
    layout.secondEscaperStart = At(20, 50);
    layout.chaserStart = At(0, 20);
    return layout;
}

MatchRecord Match(int32_t level, MatchEnd end, float seconds, std::optional<Vec3> escape = {}) {
    MatchRecord record;
    record.level = level;
    record.end = end;
    record.chaseTime = seconds;
    record.speedUps = 1;
    record.escapePosition = escape;
    return record;
}

// The values of the bars of one series in one plot of the page's first level section.
double SumOfBars(const std::string& section, const std::string& series) {
    const std::regex bar("class=\"bar\" data-series=\"" + series +
                         "\" data-category=\"[^\"]*\" data-value=\"([0-9.]+)\"");
    double sum = 0.0;
    for (auto it = std::sregex_iterator(section.begin(), section.end(), bar); it != std::sregex_iterator(); ++it) {
        sum += std::stod((*it)[1].str());
    }
    return sum;
}

TEST(PlayReportPage, ShowsEachLevelWithItsFiguresAndCountsEscapesAtTheNearestExit) {
    PlayReport report;
    report.title = "Report";
    report.layouts.emplace(2, TwoExits("Two Exits"));
    report.matches = {
        Match(2, MatchEnd::Won, 12.0f),
        Match(2, MatchEnd::Won, 4.5f),
        Match(2, MatchEnd::Lost, 8.0f, At(-40, -5)),  // one move from the left exit
        Match(2, MatchEnd::Lost, 9.0f, At(-51, 3)),   // beyond the boundary, nearer the left exit
        Match(2, MatchEnd::Lost, 3.0f, At(45, -5)),
        Match(2, MatchEnd::Lost, 3.0f),  // a report from before escapes were sent
        Match(2, MatchEnd::Left, 1.0f),
        Match(4, MatchEnd::Won, 20.0f),  // its layout is not known: no exits picture
    };
    const std::string page = BuildPlayReportPage(report);
    EXPECT_EQ(Count(page, "data-plot=\"win-rates\""), 1u);
    EXPECT_EQ(Count(page, "<section class=\"level\""), 2u);
    EXPECT_EQ(Count(page, "data-plot=\"chase-times\""), 2u);
    EXPECT_EQ(Count(page, "data-plot=\"aids\""), 2u);
    EXPECT_NE(page.find("Level 2, layout 2 (Two Exits)"), std::string::npos);
    EXPECT_NE(page.find("2 of 6 finished matches won: 33 % (95 % interval 10 % to 70 %); 1 left unfinished"),
              std::string::npos);

    const size_t level4 = page.find("data-level=\"4\"");
    const std::string level2 = page.substr(page.find("data-level=\"2\""), level4 - page.find("data-level=\"2\""));
    // The histogram holds the finished matches, the aids chart every match.
    EXPECT_EQ(SumOfBars(level2, "won"), 2.0);
    EXPECT_EQ(SumOfBars(level2, "lost"), 4.0);
    EXPECT_EQ(SumOfBars(level2, "speed-ups"), 7.0);
    EXPECT_NE(level2.find("class=\"escape-count\" data-count=\"2\""), std::string::npos);
    EXPECT_NE(level2.find("class=\"escape-count\" data-count=\"1\""), std::string::npos);
    EXPECT_NE(level2.find("1 lost matches do not say where"), std::string::npos);
    EXPECT_EQ(Count(page.substr(level4), "class=\"board\""), 0u);
}

TEST(PlayReportPage, TextFromOutsideCannotOpenATagAndNothingIsFetched) {
    PlayReport report;
    report.title = "<script>alert(1)</script>";
    report.notes = {"line 3: \"GameStatus\" is no end of a match (found \"<img src=x onerror=alert(2)>\")"};
    report.layouts.emplace(1, TwoExits("\"><script>alert(3)</script>&"));
    report.matches = {Match(1, MatchEnd::Lost, 2.0f, At(-40, -5))};
    const std::string page = BuildPlayReportPage(report);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("(&quot;&gt;&lt;script&gt;alert(3)&lt;/script&gt;&amp;)"), std::string::npos);
    // Offline from disk: no address but the SVG namespace, no outside file.
    EXPECT_EQ(Count(page, "http"), Count(page, "xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_EQ(page.find("src=\""), std::string::npos);
    EXPECT_EQ(page.find("href=\""), std::string::npos);
}

TEST(PlayReportPage, NoMatchesSaySo) {
    PlayReport report;
    report.title = "Nothing";
    EXPECT_NE(BuildPlayReportPage(report).find("No matches to show."), std::string::npos);
}

}  // namespace
}  // namespace cornered
