/*
 * Computes the figures behind the report from plain values, with no shared state: records are
 * sorted into levels, and separate functions give the interval of a rate and the width of chart
 * bins.
 */
#include "design/play_statistics.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace cornered {
namespace {

constexpr double Z_95 = 1.959963984540054;

}  // namespace

Interval WilsonInterval(int32_t successes, int32_t trials) {
    if (trials <= 0) return {0.0, 1.0};
    const double n = trials;
    const double p = static_cast<double>(successes) / n;
    const double z2 = Z_95 * Z_95;
    // The centre is pulled from the plain share towards one half, more strongly for few trials: 8
    // of 10 gives about 0.72, and an interval of about 0.49 to 0.94.
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half = Z_95 * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

int32_t LevelMatches::Count(MatchEnd end) const {
    return static_cast<int32_t>(
        std::count_if(matches.begin(), matches.end(), [end](const MatchRecord& match) { return match.end == end; }));
}

std::vector<LevelMatches> GroupByLevel(const std::vector<MatchRecord>& records) {
    std::map<int32_t, LevelMatches> byLevel;
    for (const MatchRecord& record : records) {
        // The first record of a level creates its group; the map's order makes the levels ascend,
        // while records keep their input order.
        LevelMatches& level = byLevel[record.level];
        level.level = record.level;
        level.matches.push_back(record);
    }
    std::vector<LevelMatches> levels;
    for (auto& [number, level] : byLevel) levels.push_back(std::move(level));
    return levels;
}

double RoundBinWidth(double maxValue, int32_t maxBins) {
    // Written as a negation so that NaN also ends here.
    if (!(maxValue > 0.0) || maxBins < 1) return 1.0;
    const double rough = maxValue / maxBins;
    // Starts at the power of ten at or below the rough width. For 100 in 10 bins that is 10, which
    // would need 11 bins, so the next factor gives 20.
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            // Bins are [k w, (k + 1) w): the largest value needs one bin beyond its start.
            if (std::floor(maxValue / (factor * power)) + 1 <= maxBins) return factor * power;
        }
        power *= 10.0;
    }
}

}  // namespace cornered
