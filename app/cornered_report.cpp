// cornered-report: the play report of real players' matches, built from the analytics files
// the game writes (analytics.jsonl in its data folder, or the collector's copy of them).
//
//   cornered-report analytics.jsonl... --out FILE.html [--resources DIR]
//
// The same page as `cornered --headless --win-rates --report`. A damaged line is skipped and
// counted on the page; a file that cannot be read is bad input (status 2, nothing written).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_session.h"
#include "app/play_report_file.h"
#include "design/match_record.h"
#include "platform/message_text.h"
#include "platform/text_file.h"

namespace cornered {
namespace {

// Each return of this status, from BadArguments or from the reading loop in Run, comes before
// WritePlayReport is called, so the page is not touched.
constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_WRITE_FAILED = 1;

constexpr const char* USAGE =
    "usage: cornered-report ANALYTICS.jsonl... --out FILE.html [--resources DIR]\n"
    "\n"
    "Builds the play report of the match reports in the game's analytics files: per level\n"
    "the win rate with its 95 % interval, the chase times of won and lost matches, where the\n"
    "escapers got away and the aids used. Damaged lines are skipped and counted.\n"
    "\n"
    "  ANALYTICS.jsonl  one or more analytics files (one JSON event a line)\n"
    "  --out FILE.html  the page to write\n"
    "  --resources DIR  the resource folder with the layouts; default $CORNERED_RESOURCE_DIR,\n"
    "                   then the build's own\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 written, 2 bad input (nothing written), 1 the page could not be written.\n";

// An empty `out` and an unset `resources` both stand for "not given". ParseArguments relies on
// that to spot a missing or repeated option, and Run hands `resources` on as it is, set or not, to
// ResolveResourceFolder.
struct Arguments {
    std::vector<std::filesystem::path> files;
    std::filesystem::path out;
    std::optional<std::filesystem::path> resources;
    bool help = false;
};

int BadArguments(const std::string& message) {
    std::fprintf(stderr, "cornered-report: %s\n%s", message.c_str(), USAGE);
    return EXIT_BAD_INPUT;
}

// Fills `arguments` or answers the problem.
std::string ParseArguments(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Help ends the parse at once and without a problem, so it needs neither files nor --out.
        // Arguments are judged from left to right: a mistake before --help is still reported, one
        // after it is not looked at.
        if (argument == "--help" || argument == "-h") {
            arguments.help = true;
            return "";
        }
        if (argument == "--out" || argument == "--resources") {
            // An empty value is refused because the checks on `out` below read an empty path as
            // "not given".
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) return std::string(argument) + " needs a value";
            // Must be read before the assignment below, which fills the field. There emplace()
            // runs only for --resources, so --out leaves `resources` unset, and ++i steps over the
            // value so that the loop does not take it for an analytics file.
            const bool given = argument == "--out" ? !arguments.out.empty() : arguments.resources.has_value();
            // A second value must not quietly replace the first: one run writes one page.
            if (given) return std::string(argument) + " is given twice";
            (argument == "--out" ? arguments.out : arguments.resources.emplace()) = argv[++i];
        } else if (!argument.empty() && argument[0] == '-') {
            // A lone "-" ends here too; it does not stand for standard input.
            return "unknown option " + ShortForMessage(argument);
        } else {
            arguments.files.emplace_back(argument);
        }
    }
    // Checked only after the loop, since files and options may come in any order.
    if (arguments.files.empty()) return "no analytics file given";
    if (arguments.out.empty()) return "--out FILE.html is missing";
    return "";
}

// Only a count of exactly 1 takes `one`: 0 gives "0 files", 1 gives "1 file".
std::string Plural(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Reads all files into one report and writes the page last, so a bad file ends the run before
// anything is written, even when earlier files were fine. Records are appended in argument order
// without a look for duplicates.
int Run(const Arguments& arguments) {
    PlayReport report;
    report.title = "Play report: players' matches";
    size_t damaged = 0;
    size_t others = 0;
    size_t unclear = 0;
    for (const std::filesystem::path& file : arguments.files) {
        // With the error code the folder check does not throw. A missing path answers false and
        // goes on to ReadTextFile, which supplies the message.
        std::error_code error;
        if (std::filesystem::is_directory(file, error)) {
            std::fprintf(stderr, "cornered-report: %s: is a folder, not an analytics file\n", file.string().c_str());
            return EXIT_BAD_INPUT;
        }
        std::string problem;
        const std::optional<std::string> text = ReadTextFile(file, &problem);
        if (!text) {
            std::fprintf(stderr, "cornered-report: %s: %s\n", file.string().c_str(), problem.c_str());
            return EXIT_BAD_INPUT;
        }
        MatchRecordsRead read = ReadMatchRecords(*text);
        report.matches.insert(report.matches.end(), read.records.begin(), read.records.end());
        if (read.damagedLines > 0) {
            const std::string first = file.string() + ", " + read.firstDamage;
            std::fprintf(stderr, "cornered-report: %s skipped (first: %s)\n",
                         Plural(read.damagedLines, "damaged line", "damaged lines").c_str(), first.c_str());
            report.notes.push_back(Plural(read.damagedLines, "damaged line", "damaged lines") +
                                   " skipped; the first: " + first + ".");
        }
        // The totals run over all files. `damaged` feeds the closing console line, while the notes
        // above name the damage file by file.
        damaged += read.damagedLines;
        others += read.otherEvents;
        unclear += read.unclearLevels;
    }
    // For 12 records from a.jsonl and b.jsonl this builds "12 match reports from 2 files: a.jsonl,
    // b.jsonl".
    std::string source = Plural(report.matches.size(), "match report", "match reports") + " from " +
                         Plural(arguments.files.size(), "file", "files") + ": ";
    for (size_t i = 0; i < arguments.files.size(); ++i) source += (i > 0 ? ", " : "") + arguments.files[i].string();
    // Goes to the front because the loop has already added its damage notes; it could not be made
    // earlier, as it needs the final match count.
    report.notes.insert(report.notes.begin(), source + ".");
    if (others > 0) report.notes.push_back(Plural(others, "event", "events") + " of other kinds left aside.");
    if (unclear > 0) {
        report.notes.push_back(Plural(unclear, "win", "wins") +
                               " reported as level 15 by a game that did not send the level played (level 14 or "
                               "15) left out.");
    }
    report.layouts = LoadReportLayouts(ResolveResourceFolder(arguments.resources), report.notes);
    if (!WritePlayReport(arguments.out, report, "cornered-report")) return EXIT_WRITE_FAILED;
    std::printf("cornered-report: %s, %s skipped: %s\n", Plural(report.matches.size(), "match", "matches").c_str(),
                Plural(damaged, "damaged line", "damaged lines").c_str(), arguments.out.string().c_str());
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace cornered

int main(int argc, char** argv) {
    cornered::Arguments arguments;
    const std::string problem = cornered::ParseArguments(argc, argv, arguments);
    if (arguments.help) {
        std::fputs(cornered::USAGE, stdout);
        return EXIT_SUCCESS;
    }
    if (!problem.empty()) return cornered::BadArguments(problem);
    // Run can count on at least one file and a non-empty `out`, as ParseArguments reports a
    // problem otherwise.
    return cornered::Run(arguments);
}
