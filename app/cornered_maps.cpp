// cornered-maps: builds the best-move map and path map resources of one board layout, the
// same maps a chase scene of that layout would compute while it loads.
//
//   cornered-maps LAYOUT.json --layout N --out DIR
//
// writes DIR/best_move_map_levelN.txt and DIR/path_map_levelN.txt; with --picture it draws
// the best moves instead (design/board_picture.h). Bad input is reported with the file, the
// key and the problem, exits with status 2 and writes nothing.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_services.h"
#include "app/maps_options.h"
#include "board/constants.h"
#include "board/stored_progress.h"
#include "board/utils.h"
#include "design/board_picture.h"
#include "design/layout_picture.h"
#include "design/picture_index.h"
#include "escaper/board_layout.h"
#include "escaper/map_builder.h"
#include "platform/engine.h"
#include "platform/frame_boundary_task_runner.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/terminal.h"
#include "platform/text_file.h"

namespace cornered {
namespace {

// Builds one board layout's maps, or draws the best moves in them, as a single command-line run.
// Main parses the options and hands them to Run, which loads the layout and then either builds the
// two map files or branches to one picture or a picture for each chaser position. The three paths
// share the same order: check the input and the output place first, then create an engine set to
// the layout number, then let a map builder compute on it, and write last. Each step returns an
// exit status that travels unchanged up to main, which ends the process with it.
constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_WRITE_FAILED = 1;
constexpr int PROGRESS_BAR_WIDTH = 40;
constexpr double PICTURE_CELL_SIZE = 26.0;
constexpr double SMALL_PICTURE_CELL_SIZE = 16.0;

constexpr const char* USAGE =
    "usage: cornered-maps LAYOUT.json --layout N --out DIR\n"
    "       cornered-maps LAYOUT.json --layout N --picture CHASER_X,CHASER_Z --out FILE.svg\n"
    "       cornered-maps LAYOUT.json --layout N --picture all --out DIR\n"
    "\n"
    "Builds the escapers' maps of a board layout: DIR/best_move_map_levelN.txt and\n"
    "DIR/path_map_levelN.txt, where N (1..5) is the layout number the levels use.\n"
    "With --picture it draws them instead: the board from above with each free position's\n"
    "best move while the chaser stands at CHASER_X,CHASER_Z (world units, e.g. 0,15), or one\n"
    "small picture per chaser position and an index.html to flip through them.\n"
    "\n"
    "  LAYOUT.json   the board layout (obstacles, exits, starts, escaper tuning)\n"
    "  --layout N    layout number 1..5, the number in the written file names\n"
    "  --picture P   a chaser position X,Z on the board's grid, or \"all\"\n"
    "  --out DIR     folder to write into (created when missing); FILE.svg for one picture\n"
    "  --help        this text\n"
    "\n"
    "Exit status: 0 written, 2 bad input (nothing written), 1 a file could not be written.\n";

// Prints the problem and returns the status instead of exiting, so a caller can write return
// BadInput(...) and its locals are still destroyed normally.
int BadInput(const std::string& message) {
    std::fprintf(stderr, "cornered-maps: %s\n", message.c_str());
    return EXIT_BAD_INPUT;
}

// Differs from BadInput in adding the usage text: main uses it for a faulty command line, while
// problems with the layout or the output place are reported without it.
int BadArguments(const std::string& message) {
    std::fprintf(stderr, "cornered-maps: %s\n%s", message.c_str(), USAGE);
    return EXIT_BAD_INPUT;
}

// Makes the output folder if needed and checks that a file can be created in it.
std::string PrepareOutFolder(const std::filesystem::path& folder) {
    // The error_code overloads keep file system failures from throwing, so they come back as text.
    // An empty result means the folder is ready; callers pass anything else to BadInput.
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) return folder.string() + ": cannot create the output folder (" + error.message() + ")";
    }
    // A plain file at this path passes the existence test above and skips the creation, so it is
    // caught here.
    if (!std::filesystem::is_directory(folder, error)) return folder.string() + ": is not a folder";
    // mkstemp replaces the six X characters in place, so the string must be writable, and
    // afterwards it holds the real name that unlink removes. Creating a file tests the actual
    // ability to write, before a long computation is spent on a folder that would refuse its
    // result.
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
    StoredProgress::SetSelectedLevel(*services.settings, layout);
    // Has to be set before the services are moved into the engine, which owns them from then on.
    services.system = std::make_unique<HeadlessSystem>();
    return std::make_unique<Engine>(std::move(services));
}

// A bar on standard error while it is a terminal; nothing otherwise (build logs, pipes).
class ProgressBar {
public:
    // Expects done to be at most total: the subtraction below is unsigned and would wrap round to
    // a huge length otherwise.
    void Show(size_t done, size_t total) {
        if (!shown) return;
        // Integer division rounds down, so the bar is full only when done reaches total: 30 of 120
        // gives 30 * 40 / 120 = 10 marks and 30 dots. A total of zero shows a full bar and avoids
        // dividing by zero.
        const size_t filled = total == 0 ? PROGRESS_BAR_WIDTH : done * PROGRESS_BAR_WIDTH / total;
        const std::string bar = std::string(filled, '#') + std::string(PROGRESS_BAR_WIDTH - filled, '.');
        // The carriage return without a newline makes each call overwrite the previous bar on the
        // same line.
        std::fprintf(stderr, "\rBest moves [%s] %zu/%zu chaser positions", bar.c_str(), done, total);
        std::fflush(stderr);
    }

    // Ends the bar's line, so that whatever is printed next starts on a line of its own.
    void Finish() {
        if (shown) std::fprintf(stderr, "\n");
    }

private:
    // Asked once, when the bar is created; Show and Finish both follow this answer, so no stray
    // newline appears when there was no bar.
    bool shown = StandardErrorIsTerminal();
};

// Layout 3 named Maze with the chaser at 0,15 gives "Layout 3 (Maze): best moves, chaser at 0,15";
// a layout without a name drops the brackets and the space before them.
std::string PictureTitle(const MapsOptions& arguments, const BoardLayout& layout, const Vec3& chaser) {
    const std::string name = layout.name.empty() ? "" : " (" + layout.name + ")";
    return "Layout " + std::to_string(arguments.layout) + name + ": best moves, chaser at " +
           std::to_string(static_cast<int>(chaser.x)) + "," + std::to_string(static_cast<int>(chaser.z));
}

// Reports a failure itself, so callers only turn false into EXIT_WRITE_FAILED. It takes any text,
// and the index page goes through it too.
bool WritePicture(const std::filesystem::path& file, const std::string& text) {
    std::string error;
    if (WriteTextFileAtomically(file, text, &error)) return true;
    std::fprintf(stderr, "cornered-maps: %s was not written (%s)\n", file.string().c_str(), error.c_str());
    return false;
}

// Here outFolder holds the path of the SVG file, not of a folder, which is why PrepareOutFolder is
// not used.
int RunPicture(const MapsOptions& arguments, const BoardLayout& layout) {
    const Vec3 chaser{static_cast<float>(arguments.picture->x), Constants::MIN_Y,
                      static_cast<float>(arguments.picture->z)};
    const std::vector<Vec3> free = FreeBoardPositions(layout);
    const std::string chaserText = Utils::GetString(chaser);
    // Positions are compared through their text form, the same for both sides, rather than by
    // comparing floats directly. The test comes before anything is created, so a blocked position
    // leaves no folder behind.
    if (std::none_of(free.begin(), free.end(),
                     [&](const Vec3& position) { return Utils::GetString(position) == chaserText; })) {
        return BadInput("--picture \"" + std::to_string(arguments.picture->x) + "," +
                        std::to_string(arguments.picture->z) + "\" is blocked: an obstacle of " +
                        arguments.layoutFile.string() + " stands there");
    }
    std::error_code error;
    if (std::filesystem::is_directory(arguments.outFolder, error)) {
        return BadInput(arguments.outFolder.string() + ": is a folder; one picture is written to a file");
    }
    // A bare file name such as one.svg has an empty parent path, meaning the current folder, so
    // there is nothing to create.
    const std::filesystem::path folder = arguments.outFolder.parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) return BadInput(folder.string() + ": cannot create the output folder (" + error.message() + ")");
    }
    const std::unique_ptr<Engine> engine = MakeEngine(arguments.outFolder.parent_path(), arguments.layout);
    LayoutMapBuilder builder(*engine, layout);
    // Only the requested chaser position is computed, since the picture shows the moves for that
    // one alone.
    builder.ComputeWithoutFiles({chaser});
    const BoardPicture picture =
        BestMovePicture(layout, builder.Maps(), chaser, PictureTitle(arguments, layout, chaser));
    if (!WritePicture(arguments.outFolder, DrawBoardSvg(picture, PICTURE_CELL_SIZE))) return EXIT_WRITE_FAILED;
    std::printf("cornered-maps: layout %d: %s\n", arguments.layout, arguments.outFolder.string().c_str());
    return EXIT_SUCCESS;
}

int RunAllPictures(const MapsOptions& arguments, const BoardLayout& layout) {
    const std::string folderProblem = PrepareOutFolder(arguments.outFolder);
    if (!folderProblem.empty()) return BadInput(folderProblem);
    const std::unique_ptr<Engine> engine = MakeEngine(arguments.outFolder, arguments.layout);
    auto& builder = *new LayoutMapBuilder(*engine, layout);  // left to the system, as in Run
    const std::vector<Vec3> chasers = builder.Maps().Board().ValidPositions();
    ProgressBar progress;
    // All positions are computed before the first picture is drawn, so the bar covers the
    // computation and is finished before any write error is printed.
    builder.ComputeWithoutFiles(chasers, [&](size_t done, size_t total) { progress.Show(done, total); });
    progress.Finish();

    std::vector<PictureIndexEntry> entries;
    for (const Vec3& chaser : chasers) {
        PictureIndexEntry entry;
        entry.x = static_cast<int32_t>(chaser.x);
        entry.z = static_cast<int32_t>(chaser.z);
        // The name is built from whole coordinates, so the chaser at -10,35 gets
        // chaser_-10_35.svg. The same entry goes to the index, which keeps its links in step with
        // the files.
        entry.file = "chaser_" + std::to_string(entry.x) + "_" + std::to_string(entry.z) + ".svg";
        const BoardPicture picture =
            BestMovePicture(layout, builder.Maps(), chaser, PictureTitle(arguments, layout, chaser));
        // The first failed write ends the run; pictures written before it stay in the folder,
        // without a new index.
        if (!WritePicture(arguments.outFolder / entry.file, DrawBoardSvg(picture, SMALL_PICTURE_CELL_SIZE))) {
            return EXIT_WRITE_FAILED;
        }
        entries.push_back(entry);
    }
    const std::string name = layout.name.empty() ? "" : " (" + layout.name + ")";
    // Written last, when each picture it lists is already in place.
    const std::filesystem::path index = arguments.outFolder / "index.html";
    const std::string title = "Layout " + std::to_string(arguments.layout) + name + ": best moves";
    if (!WritePicture(index, PictureIndexHtml(title, entries))) return EXIT_WRITE_FAILED;
    std::printf("cornered-maps: layout %d: %zu pictures, %s\n", arguments.layout, entries.size(),
                index.string().c_str());
    return EXIT_SUCCESS;
}

int Run(const MapsOptions& arguments) {
    const BoardLayoutResult loaded = LoadBoardLayout(arguments.layoutFile);
    if (!loaded.layout) return BadInput(loaded.error);
    // Refers into loaded, which therefore has to live until Run returns.
    const BoardLayout& layout = *loaded.layout;
    // Branches off before the folder check below, because for a single picture the output path
    // names a file and must not be created as a folder.
    if (arguments.picture) {
        return arguments.picture->all ? RunAllPictures(arguments, layout) : RunPicture(arguments, layout);
    }
    const std::string folderProblem = PrepareOutFolder(arguments.outFolder);
    if (!folderProblem.empty()) return BadInput(folderProblem);

    const std::string level = std::to_string(arguments.layout);
    // This path and the next serve only the messages below. The builder is not given them; it gets
    // the folder and the layout number through the engine.
    const std::filesystem::path bestMoveFile =
        arguments.outFolder / (std::string(MapFileNames::BEST_MOVE_MAP_FILE_NAME) + level + ".txt");
    const std::filesystem::path pathFile =
        arguments.outFolder / (std::string(MapFileNames::PATH_MAP_FILE_NAME) + level + ".txt");

    // The reported time covers making the engine and building the maps, not loading the layout.
    const auto started = std::chrono::steady_clock::now();
    const std::unique_ptr<Engine> engine = MakeEngine(arguments.outFolder, arguments.layout);
    ProgressBar progress;
    // The maps are left to the system, which reclaims them at exit (see main) far faster than
    // freeing their million small blocks one by one.
    auto& builder = *new LayoutMapBuilder(*engine, layout);
    const MapBuildResult built = builder.Build([&](size_t done, size_t total) { progress.Show(done, total); });
    progress.Finish();

    // Both results are looked at before returning, so if both files fail, both are named.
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
    cornered::MapsOptions arguments;
    const std::string problem = cornered::ParseMapsOptions(argc, argv, arguments);
    // Tested before the problem, so asking for help prints the usage and succeeds even when
    // parsing also found a fault.
    if (arguments.help) {
        std::fputs(cornered::USAGE, stdout);
        return EXIT_SUCCESS;
    }
    if (!problem.empty()) return cornered::BadArguments(problem);
    const int status = cornered::Run(arguments);
    // Ends without tearing down what Run left, the maps included.
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no destructors of static objects and no atexit handlers, and need not flush
    // stdio. Without the flushes above, a summary still buffered for a pipe or a file could be
    // lost.
    std::_Exit(status);
}
