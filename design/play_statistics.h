// The numbers of the play report: matches grouped by level, a win rate's 95 % interval, and
// bins for the distributions.
#pragma once

#include <cstdint>
#include <vector>

#include "design/match_record.h"

namespace cornered {

struct Interval {
    double low = 0.0;
    double high = 0.0;
};

// The Wilson score interval of `successes` in `trials` at 95 %, as shares 0..1; 0..1 when
// there are no trials. Unlike the normal approximation it stays inside 0..1 and is not
// empty at 0 or at every trial.
Interval WilsonInterval(int32_t successes, int32_t trials);

struct LevelMatches {
    int32_t level = 0;
    std::vector<MatchRecord> matches;

    int32_t Count(MatchEnd end) const;
    // Won and lost, without the matches left unfinished.
    int32_t Finished() const { return Count(MatchEnd::Won) + Count(MatchEnd::Lost); }
};

// The levels that have matches, in level order.
std::vector<LevelMatches> GroupByLevel(const std::vector<MatchRecord>& records);

// A round bin width (1, 2 or 5 times a power of ten) that covers 0..maxValue in at most
// `maxBins` bins; 1 for nothing to cover.
double RoundBinWidth(double maxValue, int32_t maxBins);

}  // namespace cornered
