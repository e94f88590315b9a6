// cornered: the game, in a window, or headless for tests and tools:
//
//   cornered [--level N | --scene NAME] [--window WxH] [--script FILE] [--bench-frames N] ...
//   cornered --headless [--level N | --scene NAME] [--script FILE] ...
//   cornered --headless --win-rates [--seeds N]
//
// See app/desktop_runner.cpp and app/runner_options.cpp for every option.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/desktop_runner.h"
#include "app/headless_runner.h"
#include "app/runner_options.h"
#include "app/win_rates.h"

int main(int argc, char** argv) {
    bool headless = false;
    bool help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        headless = headless || argument == "--headless";
        help = help || argument == "--help" || argument == "-h";
    }
    if (!headless) {
        if (help) {
            std::fputs(cornered::DESKTOP_USAGE, stdout);
            return EXIT_SUCCESS;
        }
        return cornered::RunDesktop(argc, argv);
    }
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
