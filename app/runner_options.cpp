/*
 * Turns the arguments of a headless run into RunnerOptions and answers the first problem as text.
 * An argument is either a plain flag or a known option with a value, which TakeOption converts,
 * checks and stores. The names of the options with values are remembered, and the rules about
 * which ones go together are applied after the loop, so the order on the command line does not
 * matter. Values are stored as they are read, so after a problem the options may be partly filled.
 */
#include "app/runner_options.h"

#include <string_view>
#include <vector>

#include "app/script.h"
#include "board/constants.h"
#include "board/stored_progress.h"
#include "platform/message_text.h"
#include "platform/number_text.h"

namespace cornered {

// The level range, the defaults and the exit statuses are plain text here, so a change to the
// values the code uses has to be repeated by hand.
const char* const RUNNER_USAGE =
    "usage: cornered --headless [--data-dir DIR] [--seed N] [--level N | --scene NAME]\n"
    "                [--connectivity-check random|always|never] [--script FILE]\n"
    "                [--autopilot] [--time-limit SECONDS] [--frame-time SECONDS] [--resources DIR]\n"
    "       cornered --headless --win-rates [--seeds N] [--levels A-B] [--time-limit SECONDS]\n"
    "                [--frame-time SECONDS] [--resources DIR] [--report FILE.html]\n"
    "\n"
    "Runs the game without a window or sound, on a virtual clock (one frame every\n"
    "--frame-time seconds, 1/60 by default).\n"
    "\n"
    "  --data-dir DIR       the data folder (settings.json, analytics.jsonl); default\n"
    "                       $CORNERED_DATA_DIR, then $XDG_DATA_HOME/cornered, then\n"
    "                       ~/.local/share/cornered\n"
    "  --seed N             seeds every random draw, so a run repeats exactly\n"
    "  --level N            stores N (1..15) as the selected level, raises the highest unlocked\n"
    "                       level to N if lower (both saved, as the level selection does) and\n"
    "                       starts that level's chase\n"
    "  --scene NAME         starts the named scene as it is; a chase scene expects the stored\n"
    "                       selected level to be its own\n"
    "                       Without --level or --scene the run starts at the main menu.\n"
    "  --connectivity-check random|always|never\n"
    "                       how the connectivity gate is drawn: the game's rule (closed in one\n"
    "                       load out of five), closed at every load, or never; the settings\n"
    "                       file is left as the game saved it\n"
    "  --script FILE        plays the script (one command a line, see the README), then stops\n"
    "  --autopilot          a bot plays the chase from the start (a script can switch it)\n"
    "  --time-limit S       without a script: stop after S seconds of game time (default 300);\n"
    "                       with --win-rates: a match not over after S seconds is a loss\n"
    "                       (default 180)\n"
    "  --resources DIR      the resource folder; default $CORNERED_RESOURCE_DIR, then the\n"
    "                       build's own\n"
    "  --win-rates          the autopilot plays every level --seeds times (default 20) with a\n"
    "                       fresh in-memory data folder each, the gate open and level 1 outside\n"
    "                       its tutorial, and prints the win rate of each level\n"
    "  --levels A-B         the levels the table covers (default 1-15; one level: --levels N)\n"
    "  --report FILE.html   also writes the play report of those matches: win rates, chase\n"
    "                       times, where the escapers got away, the aids used\n"
    "\n"
    "Without a script the run lasts until the game quits or the time limit. At the end the\n"
    "name of the scene shown last is printed.\n"
    "Exit status: 0 done, 1 an expectation of the script failed, 2 bad arguments, a bad\n"
    "script line or a scene that could not be loaded (the message names the file, line or key).\n";

namespace {

// Reads "A-B", or a single "N" as a range of one level. Without a dash the first piece is the
// whole text and the last level copies the first, so "7" gives 7 to 7, while "3-9" gives 3 to 9
// and "9-3" is refused. Nothing is stored until both ends have passed.
std::string ParseLevelRange(std::string_view text, RunnerOptions& options) {
    const size_t dash = text.find('-');
    const auto first = ParseWholeNumber<int64_t>(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseWholeNumber<int64_t>(text.substr(dash + 1));
    // The two tests for a missing number must stay in front, because the later ones read the
    // values.
    if (!first || !last || !StoredProgress::IsLevel(*first) || !StoredProgress::IsLevel(*last) || *first > *last) {
        return "--levels must be N or A-B with levels 1 to 15 (got \"" + ShortForMessage(text) + "\")";
    }
    options.firstLevel = static_cast<int32_t>(*first);
    options.lastLevel = static_cast<int32_t>(*last);
    return "";
}

// One option and its value; "" or the problem.
std::string TakeOption(std::string_view option, std::string_view value, RunnerOptions& options) {
    // Builds every message about a value in one form, such as: --seeds must be 1 to 1000 (got
    // "0").
    auto bad = [&](const std::string& what) {
        return std::string(option) + " " + what + " (got \"" + ShortForMessage(value) + "\")";
    };
    if (option == "--data-dir") {
        if (value.empty()) return bad("needs a folder");
        options.dataDir = std::filesystem::path(value);
    } else if (option == "--seed") {
        const auto seed = ParseWholeNumber<uint64_t>(value);
        if (!seed) return bad("must be a whole number from 0");
        options.seed = *seed;
    } else if (option == "--level") {
        const auto level = ParseWholeNumber<int64_t>(value);
        if (!level || !StoredProgress::IsLevel(*level)) return bad("must be a level 1 to 15");
        // The level check has already bounded the number, so the narrowing loses nothing.
        options.level = static_cast<int32_t>(*level);
    } else if (option == "--scene") {
        if (value.empty()) return bad("needs a scene name");
        options.scene = std::string(value);
    } else if (option == "--connectivity-check") {
        const auto mode = ParseConnectivityCheck(value);
        if (!mode) return bad("must be random, always or never");
        options.connectivityCheck = *mode;
    } else if (option == "--script") {
        if (value.empty()) return bad("needs a file");
        options.script = std::filesystem::path(value);
    } else if (option == "--frame-time") {
        const auto seconds = ParseDecimalNumber(value);
        // The limits are those of ScriptCommand, so the option and a script share one range; the
        // message spells them out and has to follow a change.
        if (!seconds || *seconds < ScriptCommand::MIN_FRAME_TIME || *seconds > ScriptCommand::MAX_FRAME_TIME) {
            return bad("must be 0.0001 to 1 second");
        }
        options.frameTime = *seconds;
    } else if (option == "--time-limit") {
        const auto seconds = ParseDecimalNumber(value);
        // Zero is refused, since such a run would be over before it began; 86400 itself, one day,
        // is accepted.
        if (!seconds || *seconds <= 0.0 || *seconds > 86400.0) return bad("must be above 0 and at most 86400 seconds");
        options.timeLimit = *seconds;
    } else if (option == "--resources") {
        if (value.empty()) return bad("needs a folder");
        options.resources = std::filesystem::path(value);
    } else if (option == "--seeds") {
        const auto seeds = ParseWholeNumber<int64_t>(value);
        if (!seeds || *seeds < 1 || *seeds > RunnerOptions::MAX_SEEDS) return bad("must be 1 to 1000");
        options.seeds = static_cast<int32_t>(*seeds);
    } else if (option == "--levels") {
        // Answers its own message, because the text holds up to two numbers and both are judged
        // together.
        return ParseLevelRange(value, options);
    } else if (option == "--report") {
        if (value.empty()) return bad("needs a file");
        options.report = std::filesystem::path(value);
    } else {
        // ParseRunnerOptions asks TakesValue first, so this is reached only by a name that is
        // listed there but has no branch above.
        return "unknown option " + ShortForMessage(option);
    }
    return "";
}

// Has to list the same names as the branches of TakeOption: a name missing here is refused as
// unknown before TakeOption sees it.
bool TakesValue(std::string_view option) {
    for (const char* known : {"--data-dir", "--seed", "--level", "--scene", "--connectivity-check", "--script",
                              "--frame-time", "--time-limit", "--resources", "--seeds", "--levels", "--report"}) {
        if (option == known) return true;
    }
    return false;
}

}  // namespace

std::string ParseRunnerOptions(int argc, const char* const* argv, RunnerOptions& options) {
    std::vector<std::string> seen;
    // Tells whether an option with a value came earlier. Names are kept without their "=value"
    // part, so "--seed=1" and "--seed 1" count as the same option. Flags are not recorded, and
    // repeating one just sets it again.
    auto given = [&](std::string_view option) {
        for (const std::string& name : seen) {
            if (name == option) return true;
        }
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        // Help skips the remaining arguments and the rules after the loop, so it needs no
        // otherwise complete command line.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return "";
        }
        if (argument == "--headless") {
            options.headless = true;
            continue;
        }
        if (argument == "--autopilot") {
            options.autopilot = true;
            continue;
        }
        if (argument == "--win-rates") {
            options.winRates = true;
            continue;
        }
        std::string_view option = argument;
        std::optional<std::string_view> value;
        // Cuts at the first "=", so a value may contain more of them: "--script=a=b" gives
        // "--script" and "a=b". A flag written with a value, such as "--autopilot=1", has matched
        // none of the flags above and is refused below as unknown.
        if (const size_t equals = argument.find('=');
            argument.substr(0, 2) == "--" && equals != std::string_view::npos) {
            option = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        if (!TakesValue(option)) return "unknown option " + ShortForMessage(argument);
        // No value differs from an empty one: "--scene" takes the next argument, while "--scene="
        // keeps its empty text, which TakeOption refuses.
        if (!value) {
            if (i + 1 >= argc) return std::string(option) + " needs a value";
            value = argv[++i];
        }
        // A second value must not quietly replace the first.
        if (given(option)) return std::string(option) + " is given twice";
        const std::string problem = TakeOption(option, *value, options);
        if (!problem.empty()) return problem;
        // Recorded only after the check for a repeat, which would otherwise find the option
        // itself.
        seen.emplace_back(option);
    }
    // Waits until the loop is over, because --headless may stand anywhere among the arguments.
    if (!options.headless) return "only the headless game is built so far: add --headless";
    if (options.level && options.scene) return "--level and --scene cannot be used together";
    if (options.winRates) {
        // The table picks its own seeds, levels and data folders, so options that describe one
        // single run are refused rather than ignored. --frame-time, --time-limit and --resources
        // are in neither list, as both kinds of run use them.
        for (const char* option : {"--data-dir", "--seed", "--level", "--scene", "--connectivity-check", "--script"}) {
            if (given(option)) return std::string(option) + " cannot be used with --win-rates";
        }
        if (options.autopilot) return "--autopilot cannot be used with --win-rates (the table always uses it)";
    } else {
        // The reverse rule: these shape only the table, and a single run would have no use for
        // them.
        for (const char* option : {"--seeds", "--levels", "--report"}) {
            if (given(option)) return std::string(option) + " belongs to --win-rates";
        }
        // A scripted run ends with its script, so a time limit beside it would have no effect.
        if (options.script && options.timeLimit) return "--time-limit applies only to runs without --script";
    }
    return "";
}

}  // namespace cornered
