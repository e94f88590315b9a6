// Bar charts as inline SVG for the play report: categories along x, one or more series of
// bars, side by side or stacked, and optional intervals over the bars of the first series.
// Every bar is <rect class="bar" data-series=".." data-category=".." data-value="..">.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/play_statistics.h"

namespace cornered {

struct BarSeries {
    std::string name;
    std::string colour;
    std::vector<double> values;  // one per category
};

struct BarChart {
    std::string plot;  // the chart's data-plot name
    std::string title;
    std::string xLabel;
    std::string yLabel;
    std::vector<std::string> categories;
    std::vector<BarSeries> series;
    bool stacked = false;
    std::vector<Interval> intervals;  // per category, in the values' units; empty: none
    std::optional<double> yMax;       // the top of the axis; else from the values
    std::string valueSuffix;          // after the axis numbers ("%")
    bool wholeValues = false;         // counts: no axis step below 1
};

std::string DrawBarChart(const BarChart& chart);

}  // namespace cornered
