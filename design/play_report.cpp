/*
 * Turns match records into one HTML page by joining strings that the helpers return. The records
 * are first grouped by level; a chart and a table then compare the levels, and each level gets a
 * section with its own figures. The chart helpers fill a BarChart whose categories and series
 * values are matched by index, so those vectors must stay equally long. Matches of MatchEnd::Left
 * are kept out of win rates and chase times but count in the aid figures. Titles, notes and layout
 * names are escaped where they enter the page.
 */
#include "design/play_report.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/utils.h"
#include "design/bar_chart.h"
#include "design/board_picture.h"
#include "design/layout_picture.h"
#include "design/markup.h"
#include "design/play_statistics.h"

namespace cornered {
namespace {

// Upper limit for the bars of the chase time chart; the bin width is chosen to respect it.
constexpr int32_t MAX_CHASE_TIME_BINS = 12;
constexpr int32_t MAX_AID_CATEGORY = 10;  // and more
constexpr double EXITS_CELL_SIZE = 13.0;

constexpr const char* WON_COLOUR = "#2e9b4f";
constexpr const char* LOST_COLOUR = "#d0312d";
constexpr const char* RATE_COLOUR = "#4a78c2";
constexpr const char* SPEED_UP_COLOUR = "#e08a1e";
constexpr const char* SLOW_DOWN_COLOUR = "#7b52ab";

constexpr const char* STYLE =
    "body{font-family:sans-serif;margin:1.5em;background:#fafaf7;color:#222;max-width:1300px}"
    "h2{margin-top:1.8em;border-top:1px solid #ccc;padding-top:.8em}"
    "table{border-collapse:collapse}td,th{padding:.25em .7em;text-align:right;border-bottom:1px solid #ddd}"
    "td{white-space:nowrap}"
    ".figures{display:flex;flex-wrap:wrap;gap:1.2em;align-items:flex-start}"
    ".notes{color:#555}";

std::string Percent(double share) { return MarkupNumber(100.0 * share, 0) + " %"; }

// Without anything to average the result is a dash, which also avoids a division by zero.
std::string Mean(double sum, int32_t count, const char* unit = "") {
    return count > 0 ? MarkupNumber(sum / count, 1) + unit : "-";
}

// A level without a layout is shown as layout 0, and the name is added only when the report has
// that layout and it is named. The text is returned unescaped; LevelSection escapes it.
std::string LevelHeading(int32_t level, const PlayReport& report) {
    const int32_t layout = Utils::GetLayoutForLevel(level).value_or(0);
    std::string heading = "Level " + std::to_string(level) + ", layout " + std::to_string(layout);
    const auto found = report.layouts.find(layout);
    if (found != report.layouts.end() && !found->second.name.empty()) heading += " (" + found->second.name + ")";
    return heading;
}

std::string WinRateChart(const std::vector<LevelMatches>& levels) {
    BarChart chart;
    chart.plot = "win-rates";
    chart.title = "Win rate per level";
    chart.xLabel = "level";
    chart.yLabel = "won of finished matches";
    chart.yMax = 100.0;
    chart.valueSuffix = "%";
    BarSeries rate{"win rate", RATE_COLOUR, {}};
    for (const LevelMatches& level : levels) {
        const int32_t finished = level.Finished();
        const int32_t wins = level.Count(MatchEnd::Won);
        chart.categories.push_back(std::to_string(level.level));
        // The 100.0 comes first so that the division is not done in integers: 3 wins of 8 give
        // 37.5. A level with only abandoned matches gets a bar of 0.
        rate.values.push_back(finished > 0 ? 100.0 * wins / finished : 0.0);
        const Interval interval = WilsonInterval(wins, finished);
        // One interval per category, in the same order. With no finished match WilsonInterval
        // returns 0..1, so the interval spans 0 to 100 and shows that nothing is known.
        chart.intervals.push_back({100.0 * interval.low, 100.0 * interval.high});
    }
    chart.series.push_back(rate);
    return DrawBarChart(chart);
}

// Goes over the matches twice, first for the range of times and then to count them into bins. Both
// passes must skip the same matches, or a time could fall outside the bins.
std::string ChaseTimeChart(const LevelMatches& level) {
    // The bins cover the shortest to the longest finished match.
    double shortest = std::numeric_limits<double>::max();
    double longest = 0.0;
    for (const MatchRecord& match : level.matches) {
        if (match.end == MatchEnd::Left) continue;
        shortest = std::min(shortest, static_cast<double>(match.chaseTime));
        longest = std::max(longest, static_cast<double>(match.chaseTime));
    }
    // With no finished match the shortest time is still the huge start value. Setting both to 0
    // gives a width of 1 and a single empty bin.
    if (shortest > longest) shortest = longest = 0.0;
    // One bin fewer than allowed: rounding the first bin's start down may add one.
    const double width = RoundBinWidth(longest - shortest, MAX_CHASE_TIME_BINS - 1);
    // The first bin starts at a multiple of the width, so the labels are round. Times from 12.5 to
    // 47.5 span 35, which gives a width of 5, a start of 10 and 8 bins, the last from 45 on.
    const double start = width * std::floor(shortest / width);
    const size_t bins = static_cast<size_t>(std::floor((longest - start) / width)) + 1;
    BarChart chart;
    chart.plot = "chase-times";
    chart.title = "Chase times";
    chart.xLabel = "seconds (each bar from its number on)";
    chart.yLabel = "matches";
    chart.wholeValues = true;
    chart.stacked = true;
    BarSeries won{"won", WON_COLOUR, std::vector<double>(bins, 0.0)};
    BarSeries lost{"lost", LOST_COLOUR, std::vector<double>(bins, 0.0)};
    for (const MatchRecord& match : level.matches) {
        if (match.end == MatchEnd::Left) continue;
        // With bins of 5 from 10 on, a time of 25 gives bin 3, so a time on a boundary counts in
        // the bar that starts there. The limits at both ends keep the index inside the vectors.
        const size_t bin =
            std::min(bins - 1, static_cast<size_t>(std::max(0.0, std::floor((match.chaseTime - start) / width))));
        (match.end == MatchEnd::Won ? won : lost).values[bin] += 1.0;
    }
    for (size_t bin = 0; bin < bins; ++bin)
        chart.categories.push_back(MarkupNumber(start + width * static_cast<double>(bin), 2));
    chart.series = {won, lost};
    return DrawBarChart(chart);
}

// Counts every match of the level, including abandoned ones, once in each series. Someone who used
// no aid therefore appears in category 0 of both.
std::string AidChart(const LevelMatches& level) {
    int32_t most = 0;
    for (const MatchRecord& match : level.matches) most = std::max({most, match.speedUps, match.slowDowns});
    // The categories run from 0 to the highest count, so a maximum of 3 gives four of them. A
    // maximum of 25 gives eleven, and the last gathers 10 and more.
    const int32_t categories = std::min(most, MAX_AID_CATEGORY) + 1;
    BarChart chart;
    chart.plot = "aids";
    chart.title = "Aids used per match";
    chart.xLabel = "times used in a match";
    chart.yLabel = "matches";
    chart.wholeValues = true;
    BarSeries speedUps{"speed-ups", SPEED_UP_COLOUR, std::vector<double>(categories, 0.0)};
    BarSeries slowDowns{"slow-downs", SLOW_DOWN_COLOUR, std::vector<double>(categories, 0.0)};
    for (const MatchRecord& match : level.matches) {
        // The number of uses is the index itself, so it must not be negative. Larger numbers are
        // cut to the last category.
        speedUps.values[std::min(match.speedUps, MAX_AID_CATEGORY)] += 1.0;
        slowDowns.values[std::min(match.slowDowns, MAX_AID_CATEGORY)] += 1.0;
    }
    for (int32_t count = 0; count < categories; ++count) {
        chart.categories.push_back(std::to_string(count) + (count == MAX_AID_CATEGORY ? "+" : ""));
    }
    chart.series = {speedUps, slowDowns};
    return DrawBarChart(chart);
}

// The layout with a circle on each exit, its area growing with the escapes there; an escape
// counts at the exit nearest to where the escaper stood.
std::string ExitsPicture(const LevelMatches& level, const BoardLayout& layout, int32_t& unplaced) {
    BoardPicture picture = LayoutPicture(layout, "Where escapers got away");
    // One count per exit, in the order of layout.destinations; the loop below relies on that
    // shared index.
    picture.exitCounts.assign(layout.destinations.size(), 0);
    for (const MatchRecord& match : level.matches) {
        if (match.end != MatchEnd::Lost) continue;
        // Such a loss cannot be given to an exit. It is added to the caller's counter, which must
        // start at 0, so that the page can say how many are absent from the picture.
        if (!match.escapePosition || layout.destinations.empty()) {
            ++unplaced;
            continue;
        }
        // Starting at exit 0 is valid because a layout without exits was handled above. The strict
        // comparison gives a tie to the earlier exit.
        size_t nearest = 0;
        for (size_t i = 1; i < layout.destinations.size(); ++i) {
            if (Utils::GetDistance(layout.destinations[i], *match.escapePosition) <
                Utils::GetDistance(layout.destinations[nearest], *match.escapePosition)) {
                nearest = i;
            }
        }
        ++picture.exitCounts[nearest];
    }
    return "<div class=\"exits\">" + DrawBoardSvg(picture, EXITS_CELL_SIZE) + "</div>";
}

// The columns have different bases: chase times are averaged over wins or losses alone, while aids
// are averaged over all matches, abandoned ones included.
std::string SummaryTable(const std::vector<LevelMatches>& levels) {
    std::string html =
        "<table><tr><th>level</th><th>finished</th><th>won</th><th>win rate</th><th>95 % interval</th>"
        "<th>mean chase time of wins</th><th>of losses</th><th>speed-ups / slow-downs per match</th>"
        "<th>left unfinished</th></tr>";
    for (const LevelMatches& level : levels) {
        const int32_t finished = level.Finished();
        const int32_t wins = level.Count(MatchEnd::Won);
        double wonTime = 0.0;
        double lostTime = 0.0;
        double speedUps = 0.0;
        double slowDowns = 0.0;
        for (const MatchRecord& match : level.matches) {
            if (match.end == MatchEnd::Won) wonTime += match.chaseTime;
            if (match.end == MatchEnd::Lost) lostTime += match.chaseTime;
            speedUps += match.speedUps;
            slowDowns += match.slowDowns;
        }
        const Interval interval = WilsonInterval(wins, finished);
        // At least 1, because GroupByLevel creates a level only for a record that belongs to it.
        const int32_t all = static_cast<int32_t>(level.matches.size());
        html += "<tr><td>" + std::to_string(level.level) + "</td><td>" + std::to_string(finished) + "</td><td>" +
                std::to_string(wins) + "</td><td>" + (finished > 0 ? Percent(double(wins) / finished) : "-") +
                "</td><td>" + (finished > 0 ? Percent(interval.low) + " – " + Percent(interval.high) : "-") +
                "</td><td>" + Mean(wonTime, wins, " s") + "</td><td>" +
                Mean(lostTime, level.Count(MatchEnd::Lost), " s") + "</td><td>" + Mean(speedUps, all) + " / " +
                Mean(slowDowns, all) + "</td><td>" + std::to_string(level.Count(MatchEnd::Left)) + "</td></tr>";
    }
    return html + "</table>";
}

// Writes the sentence with the win rate first and then the figures. A percentage is given only
// when a match was finished; otherwise the text stops at "0 of 0".
std::string LevelSection(const LevelMatches& level, const PlayReport& report) {
    const int32_t finished = level.Finished();
    const int32_t wins = level.Count(MatchEnd::Won);
    const Interval interval = WilsonInterval(wins, finished);
    std::string html = "<section class=\"level\" data-level=\"" + std::to_string(level.level) + "\"><h2>" +
                       EscapeMarkup(LevelHeading(level.level, report)) + "</h2><p>";
    html += std::to_string(wins) + " of " + std::to_string(finished) + " finished matches won";
    if (finished > 0) {
        html += ": " + Percent(double(wins) / finished) + " (95 % interval " + Percent(interval.low) + " to " +
                Percent(interval.high) + ")";
    }
    const int32_t left = level.Count(MatchEnd::Left);
    if (left > 0) html += "; " + std::to_string(left) + " left unfinished";
    html += ".</p><div class=\"figures\">" + ChaseTimeChart(level) + AidChart(level);
    const auto layout = report.layouts.find(Utils::GetLayoutForLevel(level.level).value_or(0));
    // Stays 0 when the level has no layout, so the note below is left out together with the
    // picture.
    int32_t unplaced = 0;
    if (layout != report.layouts.end()) html += ExitsPicture(level, layout->second, unplaced);
    html += "</div>";
    if (unplaced > 0) {
        html += "<p class=\"notes\">" + std::to_string(unplaced) +
                " lost matches do not say where the escaper got away.</p>";
    }
    return html + "</section>";
}

}  // namespace

// Levels are handled in ascending order throughout, as GroupByLevel returns them.
std::string BuildPlayReportPage(const PlayReport& report) {
    const std::vector<LevelMatches> levels = GroupByLevel(report.matches);
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
                       EscapeMarkup(report.title) + "</title><style>" + STYLE + "</style></head><body><h1>" +
                       EscapeMarkup(report.title) + "</h1>";
    for (const std::string& note : report.notes) html += "<p class=\"notes\">" + EscapeMarkup(note) + "</p>";
    // The notes are already in the page here, so a report without matches still tells what was
    // skipped. This return has to close the page itself.
    if (levels.empty()) return html + "<p>No matches to show.</p></body></html>\n";
    html += "<div class=\"figures\">" + WinRateChart(levels) + "</div>" + SummaryTable(levels);
    for (const LevelMatches& level : levels) html += LevelSection(level, report);
    return html + "</body></html>\n";
}

}  // namespace cornered
