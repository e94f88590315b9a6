// The game's options as typed on a command line or passed from the page's address
// (?seed=, ?level=): every number plain decimal and in range.
#include "app/runner_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cornered {
namespace {

// Checks which spellings of the options ParseRunnerOptions takes. The helper puts a program name
// and --headless in front of the given arguments, passes them on as a C argument array and returns
// the parser's message, where an empty string means accepted; the parsed values land in the
// caller's options. The tables run through it row by row, with a fresh RunnerOptions for each so
// that no row sees another's values.
std::string Parse(std::vector<std::string> arguments, RunnerOptions& options) {
    arguments.insert(arguments.begin(), {"cornered", "--headless"});
    // These pointers borrow the text of the strings in arguments, so the insert above has to come
    // first: a later one could move the strings and leave the pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return ParseRunnerOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(RunnerOptions, NumbersArePlainDecimalInRange) {
    struct Case {
        std::string option;
        std::string value;
        bool accepted;
    };
    // 18446744073709551615 is the largest unsigned 64-bit number; one more must be refused, not
    // wrapped or clamped. Signs, spaces, 0x10, 1e2 and inf are here because the C library's number
    // functions would accept them.
    const std::vector<Case> cases = {
        {"--seed", "0", true},
        {"--seed", "18446744073709551615", true},
        {"--seed", "18446744073709551616", false},
        {"--seed", " -5", false},
        {"--seed", "-5", false},
        {"--seed", "+5", false},
        {"--seed", " 5", false},
        {"--seed", "0x10", false},
        {"--seed", "5 ", false},
        {"--level", "3", true},
        {"--level", "15", true},
        {"--level", "+3", false},
        {"--level", " 3", false},
        {"--level", "3 ", false},
        {"--level", "0x3", false},
        {"--level", "3.0", false},
        {"--level", "16", false},
        {"--level", "99999999999999999999", false},
        {"--time-limit", "16", true},
        {"--time-limit", "0.5", true},
        {"--time-limit", "0x10", false},
        {"--time-limit", "1e2", false},
        {"--time-limit", " 16", false},
        {"--time-limit", "+16", false},
        {"--time-limit", "inf", false},
        {"--frame-time", "0.02", true},
        {"--frame-time", "2e-2", false},
        {"--frame-time", ".02", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " \"" + c.value + "\"");
        RunnerOptions options;
        const std::string problem = Parse({c.option, c.value}, options);
        EXPECT_EQ(problem.empty(), c.accepted) << problem;
        if (!c.accepted) {
            EXPECT_NE(problem.find(c.option), std::string::npos) << problem;
        }
    }
    RunnerOptions seed;
    // This seed is 2^64 - 5, the value -5 would wrap to. Typed out it is valid and must arrive
    // exactly.
    ASSERT_EQ(Parse({"--seed=18446744073709551611"}, seed), "");
    EXPECT_EQ(seed.seed, 18446744073709551611u);
    // The second list gives the same value in both spellings, so a repeat is refused even when
    // nothing conflicts.
    for (const std::vector<std::string>& twice :
         {std::vector<std::string>{"--level", "3", "--level", "4"}, {"--seed=1", "--seed", "1"}}) {
        RunnerOptions options;
        EXPECT_NE(Parse(twice, options).find(" is given twice"), std::string::npos) << twice[0];
    }
}

TEST(RunnerOptions, TheWinRateTablesNumbersArePlainDecimalToo) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
    };
    // Both ends of a level range are checked: "+2-4" fails on the first number, "2- 4" on the
    // second.
    const std::vector<Case> cases = {
        {{"--win-rates", "--seeds", "20"}, true},     {{"--win-rates", "--seeds", "+20"}, false},
        {{"--win-rates", "--seeds", " 20"}, false},   {{"--win-rates", "--levels", "2-4"}, true},
        {{"--win-rates", "--levels", "2- 4"}, false}, {{"--win-rates", "--levels", "+2-4"}, false},
        {{"--win-rates", "--levels", "0x2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        RunnerOptions options;
        EXPECT_EQ(Parse(c.arguments, options).empty(), c.accepted);
    }
}

}  // namespace
}  // namespace cornered
