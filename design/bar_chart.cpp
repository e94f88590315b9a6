/*
 * Draws a bar chart as one SVG string, with bars side by side or stacked and optional interval
 * marks. DrawBarChart first fixes the sizes from the number of categories and series, then the
 * value axis from yMax or from the highest value TopOfValues finds. A single function maps values
 * to heights for grid lines, bars and intervals, so they share one scale. The parts are appended
 * in painting order, since later SVG elements cover earlier ones.
 */
#include "design/bar_chart.h"

#include <algorithm>
#include <cmath>

#include "design/markup.h"

namespace cornered {
namespace {

constexpr double LEFT = 46.0;
constexpr double RIGHT = 12.0;
constexpr double TOP = 30.0;
constexpr double PLOT_HEIGHT = 150.0;
constexpr double BOTTOM = 44.0;
constexpr double MIN_PLOT_WIDTH = 240.0;
constexpr double MIN_BAR_WIDTH = 7.0;
constexpr double MAX_BAR_WIDTH = 26.0;
constexpr double LEGEND_HEIGHT = 16.0;
constexpr int32_t AXIS_STEPS = 4;

// The highest point the axis has to reach. Values 3 and 5 in one category count as 8 when stacked
// and as 5 side by side. The search starts from 0, so an empty chart gives 0.
double TopOfValues(const BarChart& chart) {
    double top = 0.0;
    for (size_t c = 0; c < chart.categories.size(); ++c) {
        double stack = 0.0;
        for (const BarSeries& series : chart.series) {
            // A series may be shorter than the category list; its missing values count as 0, here
            // and when the bars are drawn.
            const double value = c < series.values.size() ? series.values[c] : 0.0;
            stack = chart.stacked ? stack + value : std::max(stack, value);
        }
        top = std::max(top, stack);
    }
    // An interval can reach above its bar, so its upper end may set the top of the axis.
    for (const Interval& interval : chart.intervals) top = std::max(top, interval.high);
    return top;
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& attributes) {
    return "<line x1=\"" + MarkupNumber(x1) + "\" y1=\"" + MarkupNumber(y1) + "\" x2=\"" + MarkupNumber(x2) +
           "\" y2=\"" + MarkupNumber(y2) + "\" " + attributes + "/>";
}

// Escapes the text itself, so callers pass it raw. The attributes go in unchanged, here as in
// Line, and must already be valid markup.
std::string Label(double x, double y, const std::string& text, const std::string& attributes) {
    return "<text x=\"" + MarkupNumber(x) + "\" y=\"" + MarkupNumber(y) + "\" " + attributes + ">" +
           EscapeMarkup(text) + "</text>";
}

}  // namespace

std::string DrawBarChart(const BarChart& chart) {
    // Counts at least one category, so an empty chart still gets its axes and the group width is
    // not divided by zero.
    const size_t categoryCount = std::max<size_t>(1, chart.categories.size());
    const auto categories = static_cast<double>(categoryCount);
    const auto barsPerGroup = static_cast<double>(chart.stacked ? 1 : std::max<size_t>(1, chart.series.size()));
    // Few categories spread over the plot's least width, many make it wider.
    const double groupWidth = std::max(MIN_PLOT_WIDTH / categories, MIN_BAR_WIDTH * barsPerGroup + 4.0);
    // Ten categories of three series need 7 * 3 + 4 = 25 units each and widen the plot to 250. Two
    // categories get 120 each and keep it at 240.
    const double plotWidth = std::max(MIN_PLOT_WIDTH, groupWidth * categories);
    const double width = LEFT + plotWidth + RIGHT;
    const double height = TOP + PLOT_HEIGHT + BOTTOM + LEGEND_HEIGHT;
    // A round step of 1, 2 or 5 times a power of ten.
    const double roundStep = RoundBinWidth(chart.yMax.value_or(TopOfValues(chart)), AXIS_STEPS);
    // For whole values a step below 1 would put grid lines between the numbers that can occur, so
    // 0.5 becomes 1.
    const double step = chart.wholeValues ? std::max(1.0, roundStep) : roundStep;
    // A given yMax is used as it stands. Otherwise the top is rounded up to a full step: with step
    // 5, a highest value of 17 gives 20. The small subtraction keeps a highest value of exactly 20
    // at 20 when the division comes out a hair above 4.
    const double top = chart.yMax.value_or(step * std::ceil(TopOfValues(chart) / step - 1e-9));
    // When all values are 0 the top is 0 as well, and the scale below would divide by it.
    const double axisTop = top > 0.0 ? top : 1.0;
    // SVG counts y downwards, so value 0 lies at 180 and the axis top at 30.
    const auto y = [&](double value) { return TOP + PLOT_HEIGHT * (1.0 - value / axisTop); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"plot\" data-plot=\"" +
                      EscapeMarkup(chart.plot) + "\" width=\"" + MarkupNumber(width) + "\" height=\"" +
                      MarkupNumber(height) + "\" viewBox=\"0 0 " + MarkupNumber(width) + " " + MarkupNumber(height) +
                      "\" font-family=\"sans-serif\" font-size=\"11\" role=\"img\" aria-label=\"" +
                      EscapeMarkup(chart.title) + "\">";
    svg += Label(LEFT, 14.0, chart.title, "font-size=\"13\" font-weight=\"bold\"");
    // The value axis, its grid lines and numbers.
    for (double value = 0.0; value <= axisTop + 1e-9; value += step) {
        // The slack in the loop's condition keeps the topmost line when repeated adding ends
        // slightly above axisTop.
        svg += Line(LEFT, y(value), LEFT + plotWidth, y(value), "stroke=\"#e1e1e1\"");
        svg += Label(LEFT - 4.0, y(value) + 4.0, MarkupNumber(value, 2) + chart.valueSuffix, "text-anchor=\"end\"");
    }
    svg += Label(12.0, TOP + PLOT_HEIGHT / 2.0, chart.yLabel,
                 "text-anchor=\"middle\" transform=\"rotate(-90 12 " + MarkupNumber(TOP + PLOT_HEIGHT / 2.0) + ")\"");

    // Four units of the group stay free as a gap. A group of 25 with three bars gives bars of 7; a
    // group of 120 would give over 38 and is held at 26.
    const double barWidth = std::min(MAX_BAR_WIDTH, (groupWidth - 4.0) / barsPerGroup);
    for (size_t c = 0; c < chart.categories.size(); ++c) {
        // Centres the bars in their group: three bars of 26 in a group of 120 leave 21 on either
        // side.
        const double groupLeft =
            LEFT + groupWidth * static_cast<double>(c) + (groupWidth - barWidth * barsPerGroup) / 2.0;
        double stack = 0.0;
        for (size_t s = 0; s < chart.series.size(); ++s) {
            const BarSeries& series = chart.series[s];
            const double value = c < series.values.size() ? series.values[c] : 0.0;
            const double x = chart.stacked ? groupLeft : groupLeft + barWidth * static_cast<double>(s);
            const double base = chart.stacked ? stack : 0.0;
            // Added only after base was taken, so a stacked bar starts where the one before it
            // ended: values 3 and 5 cover 0 to 3 and 3 to 8.
            stack += value;
            // The height is the lower edge minus the upper edge, as y grows downwards. The drawn
            // width is one unit less than the bar's slot, which leaves a thin line between
            // neighbours.
            svg += "<rect class=\"bar\" data-series=\"" + EscapeMarkup(series.name) + "\" data-category=\"" +
                   EscapeMarkup(chart.categories[c]) + "\" data-value=\"" + MarkupNumber(value, 3) + "\" x=\"" +
                   MarkupNumber(x) + "\" y=\"" + MarkupNumber(y(base + value)) + "\" width=\"" +
                   MarkupNumber(barWidth - 1.0) + "\" height=\"" + MarkupNumber(y(base) - y(base + value)) +
                   "\" fill=\"" + EscapeMarkup(series.colour) + "\"><title>" +
                   EscapeMarkup(series.name + ", " + chart.categories[c] + ": " + MarkupNumber(value, 2)) +
                   "</title></rect>";
        }
        // There is one interval per category, drawn over the middle of the group's first bar, or
        // of the whole stack. The extra half unit allows for the bar being drawn one unit
        // narrower.
        if (c < chart.intervals.size()) {
            const Interval& interval = chart.intervals[c];
            const double x = groupLeft + barWidth / 2.0 - 0.5;
            const std::string style = "class=\"interval\" stroke=\"#222\" stroke-width=\"1.2\"";
            svg += Line(x, y(interval.low), x, y(interval.high), style);
            svg += Line(x - 3.0, y(interval.low), x + 3.0, y(interval.low), style);
            svg += Line(x - 3.0, y(interval.high), x + 3.0, y(interval.high), style);
        }
        // Labels of crowded axes are thinned out to every second or fifth.
        const size_t every = categoryCount > 30 ? 5 : categoryCount > 15 ? 2 : 1;
        // Counting starts at the first category, so 31 categories are labelled at 0, 5, 10 and so
        // on up to 30.
        if (c % every == 0) {
            svg += Label(LEFT + groupWidth * (static_cast<double>(c) + 0.5), TOP + PLOT_HEIGHT + 14.0,
                         chart.categories[c], "text-anchor=\"middle\"");
        }
    }
    // Drawn after the bars so that the base line stays visible on top of their lower edges.
    svg += Line(LEFT, TOP + PLOT_HEIGHT, LEFT + plotWidth, TOP + PLOT_HEIGHT, "stroke=\"#444\"");
    svg += Label(LEFT + plotWidth / 2.0, TOP + PLOT_HEIGHT + 30.0, chart.xLabel, "text-anchor=\"middle\"");

    double legendX = LEFT;
    const double legendY = TOP + PLOT_HEIGHT + BOTTOM;
    for (const BarSeries& series : chart.series) {
        // A single series needs no key of its own, but it gets one when intervals are shown, so
        // that bar and interval can be told apart.
        if (chart.series.size() < 2 && chart.intervals.empty()) break;
        svg += "<rect x=\"" + MarkupNumber(legendX) + "\" y=\"" + MarkupNumber(legendY) +
               "\" width=\"10\" height=\"10\" fill=\"" + EscapeMarkup(series.colour) + "\"/>";
        svg += Label(legendX + 14.0, legendY + 9.0, series.name, "");
        // The width of the text is not measured but estimated at 6 units per byte of the name:
        // five letters move the next entry on by 54.
        legendX += 24.0 + 6.0 * static_cast<double>(series.name.size());
    }
    // Follows the last series entry on the same row. The label names the kind of interval the
    // caller has to supply; the limits are only drawn here, not worked out.
    if (!chart.intervals.empty()) {
        svg += Line(legendX + 5.0, legendY, legendX + 5.0, legendY + 10.0, "stroke=\"#222\"");
        svg += Label(legendX + 14.0, legendY + 9.0, "95 % interval (Wilson)", "");
    }
    return svg + "</svg>";
}

}  // namespace cornered
