// The command line of the game's executable (see RUNNER_USAGE).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "match/match_config.h"

namespace cornered {

extern const char* const RUNNER_USAGE;

struct RunnerOptions {
    static constexpr double DEFAULT_FRAME_TIME = 1.0 / 60.0;
    static constexpr double DEFAULT_TIME_LIMIT = 300.0;
    static constexpr double DEFAULT_MATCH_TIME_LIMIT = 180.0;
    static constexpr int32_t DEFAULT_SEEDS = 20;
    static constexpr int32_t MAX_SEEDS = 1000;

    bool help = false;
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<uint64_t> seed;
    std::optional<int32_t> level;
    std::optional<std::string> scene;
    std::optional<ConnectivityCheck> connectivityCheck;
    std::optional<std::filesystem::path> script;
    double frameTime = DEFAULT_FRAME_TIME;
    std::optional<std::filesystem::path> resources;
    bool autopilot = false;
    // Game seconds a run without a script may last (a match in the win-rate table when
    // --win-rates is given).
    std::optional<double> timeLimit;

    bool winRates = false;
    int32_t seeds = DEFAULT_SEEDS;
    int32_t firstLevel = 1;
    int32_t lastLevel = 15;
    std::optional<std::filesystem::path> report;  // the play report page of the table's matches
};

// Fills `options` from the arguments; answers "" or what is wrong with them.
std::string ParseRunnerOptions(int argc, const char* const* argv, RunnerOptions& options);

}  // namespace cornered
