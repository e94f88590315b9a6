// cornered-maps: builds the best-move map and path map resources of one board layout, the
// same maps a chase scene of that layout would compute while it loads.
//
//   cornered-maps LAYOUT.json --layout N --out DIR
//
// writes DIR/best_move_map_levelN.txt and DIR/path_map_levelN.txt. Bad input is reported
// with the file, the key and the problem, exits with status 2 and writes nothing.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_services.h"
#include "board/constants.h"
#include "escaper/board_layout.h"
#include "escaper/escaper_script.h"
#include "escaper/map_builder.h"
#include "platform/engine.h"
#include "platform/frame_boundary_task_runner.h"
#include "platform/headless/headless_services.h"
#include "platform/message_text.h"

namespace cornered {
namespace {

constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_WRITE_FAILED = 1;
constexpr int MIN_LAYOUT = 1;
constexpr int MAX_LAYOUT = 5;
constexpr int PROGRESS_BAR_WIDTH = 40;

constexpr const char* USAGE =
    "usage: cornered-maps LAYOUT.json --layout N --out DIR\n"
    "\n"
    "Builds the escapers' maps of a board layout: DIR/best_move_map_levelN.txt and\n"
    "DIR/path_map_levelN.txt, where N (1..5) is the layout number the levels use.\n"
    "\n"
    "  LAYOUT.json   the board layout (obstacles, exits, starts, escaper tuning)\n"
    "  --layout N    layout number 1..5, the number in the written file names\n"
    "  --out DIR     folder to write into (created when missing)\n"
    "  --help        this text\n"
    "\n"
    "Exit status: 0 written, 2 bad input (nothing written), 1 a file could not be written.\n";

struct Arguments {
    std::filesystem::path layoutFile;
    int layout = 0;
    std::filesystem::path outFolder;
    bool help = false;
};

int BadInput(const std::string& message) {
    std::fprintf(stderr, "cornered-maps: %s\n", message.c_str());
    return EXIT_BAD_INPUT;
}

int BadArguments(const std::string& message) {
    std::fprintf(stderr, "cornered-maps: %s\n%s", message.c_str(), USAGE);
    return EXIT_BAD_INPUT;
}

std::optional<int> ParseLayoutNumber(std::string_view text) {
    if (text.size() != 1 || text[0] < '0' + MIN_LAYOUT || text[0] > '0' + MAX_LAYOUT) return std::nullopt;
    return text[0] - '0';
}

// Fills `arguments` or answers the problem.
std::string ParseArguments(int argc, char** argv, Arguments& arguments) {
    std::optional<std::string> layoutText;
    std::optional<std::string> outText;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        auto takeValue = [&](std::string_view option, std::optional<std::string>& into) -> std::string {
            if (argument.size() > option.size() && argument.substr(0, option.size()) == option &&
                argument[option.size()] == '=') {
                into = std::string(argument.substr(option.size() + 1));
                return "";
            }
            if (i + 1 >= argc) return std::string(option) + " needs a value";
            into = argv[++i];
            return "";
        };
        auto isOption = [&](std::string_view option) {
            return argument == option ||
                   (argument.size() > option.size() && argument.substr(0, option.size()) == option &&
                    argument[option.size()] == '=');
        };
        std::string problem;
        if (argument == "--help" || argument == "-h") {
            arguments.help = true;
            return "";
        } else if (isOption("--layout")) {
            problem = takeValue("--layout", layoutText);
        } else if (isOption("--out")) {
            problem = takeValue("--out", outText);
        } else if (!argument.empty() && argument[0] == '-') {
            problem = "unknown option " + ShortForMessage(argument);
        } else {
            files.emplace_back(argument);
        }
        if (!problem.empty()) return problem;
    }
    if (files.empty()) return "the layout file is missing";
    if (files.size() > 1)
        return "one layout file at a time (got " + ShortForMessage(files[0]) + " and " + ShortForMessage(files[1]) +
               ")";
    if (!layoutText) return "--layout N is missing";
    const auto layout = ParseLayoutNumber(*layoutText);
    if (!layout) return "--layout must be a layout number 1..5 (got \"" + ShortForMessage(*layoutText) + "\")";
    if (!outText || outText->empty()) return "--out DIR is missing";
    arguments.layoutFile = files[0];
    arguments.layout = *layout;
    arguments.outFolder = *outText;
    return "";
}

// Makes the output folder if needed and checks that a file can be created in it.
std::string PrepareOutFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) return folder.string() + ": cannot create the output folder (" + error.message() + ")";
    }
    if (!std::filesystem::is_directory(folder, error)) return folder.string() + ": is not a folder";
    std::string probe = (folder / ".cornered-maps-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return folder.string() + ": the output folder is not writable";
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

// The map builder needs only settings (the selected level) and the folder it writes into:
// the game's services without a data folder, which keep nothing and send nothing.
std::unique_ptr<Engine> MakeEngine(const std::filesystem::path& outFolder, int layout) {
    EngineServices services = MakeEngineServices(std::nullopt, outFolder, std::make_unique<FrameBoundaryTaskRunner>(),
                                                 [](const std::function<void()>&) {});
    // Levels 1..5 use layouts 1..5, so the selected level names the layout's files.
    services.settings->SetInt(Constants::SELECTED_LEVEL, layout);
    services.system = std::make_unique<HeadlessSystem>();
    return std::make_unique<Engine>(std::move(services));
}

// A bar on standard error while it is a terminal; nothing otherwise (build logs, pipes).
class ProgressBar {
public:
    void Show(size_t done, size_t total) {
        if (!shown) return;
        const size_t filled = total == 0 ? PROGRESS_BAR_WIDTH : done * PROGRESS_BAR_WIDTH / total;
        const std::string bar = std::string(filled, '#') + std::string(PROGRESS_BAR_WIDTH - filled, '.');
        std::fprintf(stderr, "\rBest moves [%s] %zu/%zu chaser positions", bar.c_str(), done, total);
        std::fflush(stderr);
    }

    void Finish() {
        if (shown) std::fprintf(stderr, "\n");
    }

private:
    bool shown = ::isatty(STDERR_FILENO) == 1;
};

int Run(const Arguments& arguments) {
    const BoardLayoutResult loaded = LoadBoardLayout(arguments.layoutFile);
    if (!loaded.layout) return BadInput(loaded.error);
    const BoardLayout& layout = *loaded.layout;
    const std::string folderProblem = PrepareOutFolder(arguments.outFolder);
    if (!folderProblem.empty()) return BadInput(folderProblem);

    const std::string level = std::to_string(arguments.layout);
    const std::filesystem::path bestMoveFile =
        arguments.outFolder / (std::string(EscaperScript::BEST_MOVE_MAP_FILE_NAME) + level + ".txt");
    const std::filesystem::path pathFile =
        arguments.outFolder / (std::string(EscaperScript::PATH_MAP_FILE_NAME) + level + ".txt");

    const auto started = std::chrono::steady_clock::now();
    const std::unique_ptr<Engine> engine = MakeEngine(arguments.outFolder, arguments.layout);
    ProgressBar progress;
    // The maps are left to the system, which reclaims them at exit (see main) far faster than
    // freeing their million small blocks one by one.
    auto& builder = *new LayoutMapBuilder(*engine, layout);
    const MapBuildResult built = builder.Build([&](size_t done, size_t total) { progress.Show(done, total); });
    progress.Finish();

    bool written = true;
    if (!built.bestMoveFileWritten) {
        std::fprintf(stderr, "cornered-maps: %s was not written\n", bestMoveFile.string().c_str());
        written = false;
    }
    if (!built.pathFileWritten) {
        std::fprintf(stderr, "cornered-maps: %s was not written\n", pathFile.string().c_str());
        written = false;
    }
    if (!written) return EXIT_WRITE_FAILED;

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string title = layout.name.empty() ? "" : " (" + layout.name + ")";
    std::printf("cornered-maps: layout %d%s: %zu free positions, %zu best-move entries, %zu paths, %.2f s\n",
                arguments.layout, title.c_str(), built.freePositions, built.bestMoveEntries, built.pathEntries,
                seconds);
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
    const int status = cornered::Run(arguments);
    // Ends without tearing down what Run left, the maps included.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
