// cornered: the game. So far it runs headlessly only (the window frontend comes later):
//
//   cornered --headless [--level N | --scene NAME] [--script FILE] ...
//   cornered --headless --win-rates [--seeds N]
//
// See app/runner_options.cpp for every option.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/headless_runner.h"
#include "app/runner_options.h"
#include "app/win_rates.h"

int main(int argc, char** argv) {
    cornered::RunnerOptions options;
    const std::string problem = cornered::ParseRunnerOptions(argc, argv, options);
    if (options.help) {
        std::fputs(cornered::RUNNER_USAGE, stdout);
        return EXIT_SUCCESS;
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "cornered: %s\n(see cornered --help)\n", problem.c_str());
        return 2;
    }
    return options.winRates ? cornered::RunWinRates(options) : cornered::RunHeadless(options);
}
