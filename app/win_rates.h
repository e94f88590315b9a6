// The difficulty table: the autopilot plays levels over a number of seeds, each match in a
// fresh in-memory game (nothing is read from or written to a data folder), with the
// connectivity gate open and level 1 outside its tutorial, and the win rate of each level is
// printed. `cornered --headless --win-rates` (app/runner_options.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/analytics_client.h"

namespace cornered {

struct RunnerOptions;

struct MatchOutcome {
    bool won = false;
    bool timedOut = false;  // not over within the time limit; counts as a loss
    float chaseTime = 0.0f;
    int32_t speedUps = 0;
    int32_t slowDowns = 0;
    std::string problem;         // the scene could not be loaded
    AnalyticsParameters report;  // the match report the game sent; empty when none
};

// One match of `level` played by the autopilot, until it is won or lost or `timeLimit`
// seconds of game time have passed since the scene was loaded.
MatchOutcome PlayMatch(const std::filesystem::path& resourceFolder, int32_t level, uint64_t seed, double timeLimit,
                       double frameTime);

// Prints the table, and writes the play report when asked; the exit status is 2 when a level
// could not be loaded, 1 when the report could not be written.
int RunWinRates(const RunnerOptions& options);

}  // namespace cornered
