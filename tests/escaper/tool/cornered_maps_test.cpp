// cornered-maps as a level designer runs it: bad input is refused with status 2 and nothing
// written; every shipped layout gives map files that parse and cover the board; a picture's
// arrows are the map's entries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/constants.h"
#include "board/utils.h"
#include "escaper/board_layout.h"
#include "escaper/map_file_format.h"
#include "tests/support/tool_run.h"

namespace cornered {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;
using testing::ToolRun;

// Drives the cornered-maps program as a separate process and checks its exit status, its printed
// text and the files it leaves. Each test gets a folder of its own, puts layout files there or
// takes shipped ones, starts the tool through Run, then reads the results back. Map files are
// parsed with the map file readers and compared with the free positions computed from the same
// layout. Pictures are searched as SVG text, and their arrows are compared with the moves in a map
// file. Refused input must give status 2, and an output file that cannot be written status 1.
class ToolTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time apart, and the counter keeps
    // fixtures within one process apart. Process ids get reused, so a folder left by an earlier
    // process may bear the same name; it is removed before the new one is created, and each test
    // starts with an empty folder.
    ToolTest() {
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("cornered-maps-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // The overload taking an error code is used because the other one throws on failure, and an
    // exception leaving a destructor would end the whole test program.
    ~ToolTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Runs the tool without a shell, its output captured in files of the test folder.
    ToolRun Run(const std::vector<std::string>& arguments) {
        // The arguments stay a list up to the tool, so an empty value or one with a leading blank,
        // such as " 3", can be tested as a single argument.
        return testing::RunTool(CORNERED_MAPS_TOOL, folder, arguments);
    }

    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before the path is returned and a tool run can open it. An existing file of
    // that name is overwritten.
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = folder / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    fs::path folder;
};

// These are the layout descriptions in the source resources, which serve as the tool's input; the
// maps made from them go to the test's own folder.
fs::path ShippedLayoutFile(int number) {
    return fs::path(CORNERED_SOURCE_RESOURCES) / "layouts" / ("layout" + std::to_string(number) + ".json");
}

// The opening brace is the first character and a key follows directly. Tests rely on this:
// insert(1, ...) adds a further key in front, so the inserted text must end with a comma.
constexpr const char* VALID_LAYOUT =
    R"({"escaperStart": [0, -2.5, 50], "secondEscaperStart": [20, -2.5, 50], "chaserStart": [0, -2.5, 20]})";

// Help is a success: status 0 and text on standard output, whereas refusals give status 2 and are
// looked for on standard error.
TEST_F(ToolTest, HelpPrintsTheUsage) {
    const ToolRun run = Run({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: cornered-maps LAYOUT.json --layout N --out DIR"), std::string::npos) << run.out;
}

TEST_F(ToolTest, BadInputExitsWithStatusTwoNamingTheProblemAndWritesNothing) {
    // The valid file goes with the cases whose fault lies in the options, so that nothing in the
    // layout itself can be the reason for the refusal.
    const fs::path valid = Write("valid.json", VALID_LAYOUT);
    const fs::path invalidJson = Write("invalid.json", R"({"escaperStart": [0, -2.5, 50],)");
    const fs::path wrongType = Write("wrong_type.json", R"({"escaperStart": "middle"})");
    const fs::path wrongStep = Write("wrong_step.json", R"({"resolutionFactor": 10, "escaperStart": [0, -2.5, 50]})");
    // The box spans x from -70 to 60 and z from -20 to 110 (centre plus or minus 65), more than
    // the board's -60 to 50 and -10 to 100, so every position is covered.
    const fs::path noFreePosition = Write(
        "closed.json",
        std::string(VALID_LAYOUT).insert(1, R"("obstacles": [{"center": [-5, 0, 45], "size": [130, 10, 130]}], )"));
    // 1e999 is valid JSON but larger than a double can hold. The expected message still quotes it
    // as written in the file.
    const fs::path beyondRange =
        Write("beyond_range.json", std::string(VALID_LAYOUT).insert(1, R"("closenessDistance": 1e999, )"));
    // 1e38 still fits a float, whose largest value is about 3.4e38, so here the refusal has to
    // come from the allowed range of 1 to 5 and not from reading the number.
    const fs::path unplayableDistance =
        Write("unplayable.json", std::string(VALID_LAYOUT).insert(1, R"("closenessDistance": 1e38, )"));
    // The brackets are balanced, so the text is well-formed JSON and only its depth is at fault. A
    // reader that recursed once per level without a limit could run out of stack here.
    const fs::path deep =
        Write("deep.json", std::string(VALID_LAYOUT)
                               .insert(1, R"("name": )" + std::string(70'000, '[') + std::string(70'000, ']') + ", "));
    // An empty regular file that serves two cases: as the output folder itself and as the parent
    // of one. Its text is compared with the empty string after each run to show that it was left
    // alone.
    const fs::path aFile = Write("not_a_folder", "");
    // Neither output path is created by the test, so if one exists after a run, the tool made it.
    const std::string out = (folder / "out").string();
    const std::string otherOut = (folder / "other").string();
    // The message for a bad layout number is expected to name the allowed range in this form, from
    // 1 to the number of layouts. Taking both limits from GetLayoutCount keeps the cases right
    // when a layout is added.
    const std::string layouts = "1.." + std::to_string(Utils::GetLayoutCount());
    const std::string pastLast = std::to_string(Utils::GetLayoutCount() + 1);
    const std::string quotedPastLast = "\"" + pastLast + "\"";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> fragments;
    };
    // Apart from the first row, each command has one thing wrong with it, so the status and the
    // message can be put down to that fault. All fragments of a row must occur in the error text,
    // in any order.
    const std::vector<Case> cases = {
        {"no arguments", {}, {"layout file is missing"}},
        {"missing layout file",
         {(folder / "absent.json").string(), "--layout", "1", "--out", out},
         {"absent.json", "cannot be read"}},
        {"a folder as layout file", {folder.string(), "--layout", "1", "--out", out}, {"is a folder"}},
        {"invalid JSON", {invalidJson.string(), "--layout", "1", "--out", out}, {"invalid.json", "not valid JSON"}},
        {"wrong type",
         {wrongType.string(), "--layout", "1", "--out", out},
         {"wrong_type.json", "\"escaperStart\"", "three numbers"}},
        {"grid step out of range",
         {wrongStep.string(), "--layout", "1", "--out", out},
         {"wrong_step.json", "\"resolutionFactor\"", "must be 5"}},
        {"number beyond every number type",
         {beyondRange.string(), "--layout", "1", "--out", out},
         {"beyond_range.json: \"closenessDistance\" is out of range (found 1e999)"}},
        {"closeness beyond what a board can play",
         {unplayableDistance.string(), "--layout", "1", "--out", out},
         {"unplayable.json: \"closenessDistance\" must be 1 to 5 (found 1e+38)"}},
        {"a layout file without end", {"/dev/zero", "--layout", "1", "--out", out}, {"/dev/zero", "larger than"}},
        {"nested 70,000 deep",
         {deep.string(), "--layout", "1", "--out", out},
         {"deep.json: \"name[0][0]", "is nested more than 64 levels deep"}},
        {"no free position",
         {noFreePosition.string(), "--layout", "1", "--out", out},
         {"closed.json", "\"obstacles\"", "no free board position"}},
        {"layout number 0", {valid.string(), "--layout", "0", "--out", out}, {"--layout", layouts, "\"0\""}},
        {"layout number past the last",
         {valid.string(), "--layout", pastLast, "--out", out},
         {"--layout", quotedPastLast}},
        {"layout number not a number", {valid.string(), "--layout", "one", "--out", out}, {"--layout", "\"one\""}},
        {"layout number with a sign", {valid.string(), "--layout", "+3", "--out", out}, {"--layout", "\"+3\""}},
        {"layout number after a blank", {valid.string(), "--layout", " 3", "--out", out}, {"--layout", "\" 3\""}},
        {"layout given twice",
         {valid.string(), "--layout", "1", "--layout=3", "--out", out},
         {"--layout is given twice (got \"1\" and \"3\")"}},
        {"output given twice",
         {valid.string(), "--layout", "1", "--out", out, "--out", otherOut},
         {"--out is given twice"}},
        {"picture given twice",
         {valid.string(), "--layout", "1", "--picture", "0,15", "--picture", "all", "--out", out},
         {"--picture is given twice"}},
        {"layout number missing", {valid.string(), "--out", out}, {"--layout N is missing"}},
        {"layout option without value", {valid.string(), "--out", out, "--layout"}, {"--layout needs a value"}},
        {"output folder missing", {valid.string(), "--layout", "1"}, {"--out DIR is missing"}},
        {"output folder is a file",
         {valid.string(), "--layout", "1", "--out", aFile.string()},
         {"not_a_folder", "is not a folder"}},
        {"output folder under a file",
         {valid.string(), "--layout", "1", "--out", (aFile / "maps").string()},
         {"not_a_folder", "cannot create the output folder"}},
        {"unknown option", {valid.string(), "--layout", "1", "--out", out, "--fast"}, {"unknown option --fast"}},
        {"two layout files",
         {valid.string(), valid.string(), "--layout", "1", "--out", out},
         {"one layout file at a time"}},
        {"a layout number of 100,000 digits",
         {valid.string(), "--layout", std::string(100'000, '7'), "--out", out},
         {"--layout", "\"777", "...\""}},
        {"an unknown option of 100,000 bytes",
         {valid.string(), "--layout", "1", "--out", out, "--" + std::string(100'000, 'x')},
         {"unknown option --xxx", "..."}},
    };
    // The cases share their output paths. If one run creates a folder, the existence checks of the
    // cases after it fail too, so the first failure reported is the one to look at.
    for (const Case& c : cases) {
        const ToolRun run = Run(c.arguments);
        EXPECT_EQ(run.status, 2) << c.what << "\n" << run.err;
        // Without a limit on quoting, the rows with 100,000 characters would put all of them into
        // the message and exceed this size.
        EXPECT_LT(run.err.size(), 2'000u) << c.what << ": a message quotes only the start of what it was given";
        for (const std::string& fragment : c.fragments) {
            EXPECT_NE(run.err.find(fragment), std::string::npos) << c.what << ": " << run.err;
        }
        EXPECT_FALSE(fs::exists(out)) << c.what;
        EXPECT_FALSE(fs::exists(otherOut)) << c.what;
        EXPECT_FALSE(fs::exists(aFile / "maps")) << c.what;
        EXPECT_EQ(ReadFile(aFile), "") << c.what;
    }
}

TEST_F(ToolTest, AFileThatCannotBeWrittenGivesStatusOneAndKeepsWhatStoodThere) {
    const fs::path valid = Write("valid.json", VALID_LAYOUT);
    const fs::path out = folder / "out";
    // A folder with something in it where the best-move file should go: nothing replaces it,
    // whoever runs the test.
    fs::create_directories(out / "best_move_map_level1.txt" / "kept");
    const ToolRun run = Run({valid.string(), "--layout", "1", "--out", out.string()});
    // Status 1 sets a failed write apart from refused input, which gives 2: here the layout and
    // the options are in order.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("best_move_map_level1.txt was not written"), std::string::npos) << run.err;
    // The two map files are written independently: failing on the best-move file must neither stop
    // the path file nor be reported against it.
    EXPECT_EQ(run.err.find("path_map_level1.txt was not written"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_directory(out / "best_move_map_level1.txt" / "kept"));
    EXPECT_TRUE(fs::is_regular_file(out / "path_map_level1.txt"));
}

// Positions are compared by their text, the same form that the best-move keys use, so a set of
// strings can answer whether a position is free.
std::set<std::string> Texts(const std::vector<Vec3>& positions) {
    std::set<std::string> texts;
    for (const Vec3& position : positions) texts.insert(Utils::GetString(position));
    return texts;
}

// The parameter is the layout number, so each shipped layout is a test of its own with its own
// folder, and one that fails does not hide the others.
class ShippedLayoutMaps : public ToolTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLayoutMaps, WrittenFilesParseAndCoverTheBoard) {
    const int number = GetParam();
    const BoardLayoutResult loaded = LoadBoardLayout(ShippedLayoutFile(number));
    ASSERT_TRUE(loaded.layout) << loaded.error;
    const BoardLayout& layout = *loaded.layout;
    const fs::path out = folder / "resources";
    // Stale files from an earlier build are replaced.
    fs::create_directories(out);
    // If this entry survived the run, the best-move checks below would be reading the old file and
    // not the tool's output.
    std::ofstream(out / ("best_move_map_level" + std::to_string(number) + ".txt")) << "0:23=1";
    const ToolRun run =
        Run({ShippedLayoutFile(number).string(), "--layout", std::to_string(number), "--out", out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");  // no progress bar when standard error is not a terminal
    // The expected positions are computed here from the layout file and not taken from the tool's
    // output, so a position missing from the maps shows up as a difference.
    const std::vector<Vec3> free = FreeBoardPositions(layout);
    const size_t n = free.size();
    EXPECT_NE(run.out.find(std::to_string(n) + " free positions"), std::string::npos) << run.out;

    const std::string suffix = std::to_string(number) + ".txt";
    BestMoveMap bestMoves;
    PathMap paths;
    const MapBoard board{free, layout.closenessDistance};
    // Both files are read against the board computed above. The readers fill the maps and report a
    // problem through damage, so an empty damage is needed before the entries mean anything.
    const MapFileReadResult bestMoveRead =
        ReadBestMoveMapText(ReadFile(out / ("best_move_map_level" + suffix)), 5, board, bestMoves);
    const MapFileReadResult pathRead = ReadPathMapText(ReadFile(out / ("path_map_level" + suffix)), board, paths);
    EXPECT_EQ(bestMoveRead.damage, std::nullopt);
    EXPECT_EQ(pathRead.damage, std::nullopt);
    for (const char* name : {"best_move_map_level", "path_map_level"}) {
        const std::string check = ReadFile(out / (name + std::to_string(number) + ".check"));
        // rfind with start position 0 can only match at the very beginning, so this tests that the
        // check file starts with the entry count.
        EXPECT_EQ(check.rfind("entries=", 0), 0u) << name << ": " << check;
    }
    EXPECT_NE(run.out.find(std::to_string(bestMoves.size()) + " best-move entries"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(std::to_string(paths.size()) + " paths"), std::string::npos) << run.out;

    // Every pair of free positions is joined (the shipped boards have no sealed pockets):
    // one path per unordered pair, from the lower index to the higher, in single grid steps.
    EXPECT_EQ(paths.size(), n * (n - 1) / 2);
    const std::set<std::string> freeTexts = Texts(free);
    for (const auto& [key, path] : paths) {
        // A path key is two position indices joined by a colon, the start before it and the end
        // after it; stoi throws if either part is not a number.
        const size_t colon = key.find(':');
        const int first = std::stoi(key.substr(0, colon));
        const int second = std::stoi(key.substr(colon + 1));
        ASSERT_LT(first, second) << key;
        // A path holds both its ends, so even neighbours have two positions. This is asserted
        // first because front and back must not be called on an empty path.
        ASSERT_GE(path.size(), 2u) << key;
        EXPECT_EQ(Utils::GetPositionIndex(path.front(), 5), first) << key;
        EXPECT_EQ(Utils::GetPositionIndex(path.back(), 5), second) << key;
        for (size_t i = 0; i < path.size(); ++i) {
            ASSERT_TRUE(freeTexts.count(Utils::GetString(path[i]))) << key;
            if (i > 0) {
                // A distance of exactly 5 permits only a step to a direct neighbour: staying put
                // would give 0, a diagonal about 7.07 and a skipped position 10.
                ASSERT_EQ(Utils::GetDistance(path[i - 1], path[i]), 5.0f) << key;
            }
        }
    }

    // Best moves: only free pairs; the zero move where the escaper stands on the chaser or on
    // an exit; otherwise a move onto a free position.
    const std::vector<Vec3> moves = {{-5, 0, 0}, {5, 0, 0}, {0, 0, -5}, {0, 0, 5}};
    // Leads from the text in a key back to the position, so that a move can be added to it below.
    std::map<std::string, Vec3> freeByText;
    for (const Vec3& position : free) freeByText[Utils::GetString(position)] = position;
    for (const auto& [key, move] : bestMoves) {
        const size_t colon = key.find(':');
        // A best-move key is the chaser's position, a colon, then the escaper's. Both must be
        // known before the lookup that follows, since at throws on a missing key.
        ASSERT_TRUE(freeByText.count(key.substr(0, colon)) && freeByText.count(key.substr(colon + 1))) << key;
        const Vec3 escaper = freeByText.at(key.substr(colon + 1));
        // The zero move is let through for any pair here; the loop after this one checks the pairs
        // where it is required.
        if (Utils::GetString(move) != "0,0,0") {
            EXPECT_TRUE(freeTexts.count(Utils::GetString(escaper + move))) << key;
        }
    }
    // The loop above looks only at entries that exist. This one starts from the board, so an entry
    // that is missing for a caught escaper or one at an exit is noticed as well.
    for (const Vec3& position : free) {
        const std::string self = Utils::GetString(position) + ":" + Utils::GetString(position);
        ASSERT_TRUE(bestMoves.count(self)) << self;
        EXPECT_EQ(Utils::GetString(bestMoves.at(self)), "0,0,0");
        for (const Vec3& exit : layout.destinations) {
            const std::string atExit = Utils::GetString(position) + ":" + Utils::GetString(exit);
            ASSERT_TRUE(bestMoves.count(atExit)) << atExit;
            EXPECT_EQ(Utils::GetString(bestMoves.at(atExit)), "0,0,0");
        }
    }
    // With the chaser far from the escaper's start the escaper has a planned move there.
    const std::string startKey = Utils::GetString(layout.chaserStart) + ":" + Utils::GetString(layout.escaperStart);
    // The key has the chaser first, as in the file. The entry must exist before its move is read
    // with at.
    ASSERT_TRUE(bestMoves.count(startKey)) << startKey;
    EXPECT_NE(Utils::GetString(bestMoves.at(startKey)), "0,0,0");
}

// The end of a Range is excluded, hence the + 1: with five layouts it would be Range(1, 6), giving
// 1 to 5.
INSTANTIATE_TEST_SUITE_P(Layouts, ShippedLayoutMaps, ::testing::Range(1, Utils::GetLayoutCount() + 1));

// Guards against anything in the output that varies between runs, such as a time stamp, an
// absolute path or the order in which threads finish.
TEST_F(ToolTest, TwoRunsWriteByteIdenticalFiles) {
    const fs::path first = folder / "first";
    const fs::path second = folder / "second";
    for (const fs::path& out : {first, second}) {
        const ToolRun run = Run({ShippedLayoutFile(5).string(), "--layout", "5", "--out", out.string()});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    for (const char* name :
         {"best_move_map_level5.txt", "best_move_map_level5.check", "path_map_level5.txt", "path_map_level5.check"}) {
        const std::string text = ReadFile(first / name);
        // Two empty texts would be equal too, so the comparison proves something only once the
        // first is known to have content.
        EXPECT_FALSE(text.empty()) << name;
        // The texts are compared inside EXPECT_TRUE so that a difference does not print both files
        // whole, as EXPECT_EQ would.
        EXPECT_TRUE(text == ReadFile(second / name)) << name << " differs between two runs";
    }
}

// A board with a sealed strip across it: the row z = 65 is free, but no path joins it to
// the exit, and below z = 30 the escapers run.
constexpr const char* POCKET_LAYOUT = R"({"escaperStart": [0, -2.5, 20], "secondEscaperStart": [20, -2.5, 20],
  "chaserStart": [0, -2.5, 5], "obstacles": [{"center": [-5, -2, 44], "size": [112, 6, 32]},
  {"center": [-5, -2, 85.5], "size": [112, 6, 31]}]})";

// The moves a picture draws, by escaper position "X,Z" (world units), read from the arrows'
// data attributes.
std::map<std::string, int> PictureMoves(const std::string& svg) {
    // The pattern itself contains a closing parenthesis followed by a quote, which would end a
    // plain raw string; the re delimiter prevents that. It is static so that it is compiled once
    // and not for each picture.
    static const std::regex move(R"re(class="move" data-escaper="(-?\d+),(-?\d+)" data-move="(\d)")re");
    std::map<std::string, int> moves;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), move); it != std::sregex_iterator(); ++it) {
        const std::string position = (*it)[1].str() + "," + (*it)[2].str();
        // emplace leaves an existing entry alone and returns false in second, so a repeated
        // position is reported instead of being silently merged.
        EXPECT_TRUE(moves.emplace(position, std::stoi((*it)[3].str())).second) << "two arrows at " << position;
    }
    return moves;
}

// Counts occurrences that do not overlap, since the search resumes after each match: "aa" occurs
// twice in "aaaa". The part must not be empty, or the search would find the same place for ever.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The map file's moves with the chaser at `chaser`, by escaper position "X,Z".
std::map<std::string, int> MapFileMoves(const std::string& bestMoveFile, const BoardLayout& layout,
                                        const Vec3& chaser) {
    BestMoveMap bestMoves;
    const MapBoard board{FreeBoardPositions(layout), layout.closenessDistance};
    EXPECT_EQ(ReadBestMoveMapText(bestMoveFile, 5, board, bestMoves).damage, std::nullopt);
    // The colon belongs to the prefix: without it, a chaser at z = 5 would also match keys whose
    // chaser stands at z = 50.
    const std::string prefix = Utils::GetString(chaser) + ":";
    std::map<std::string, int> moves;
    for (const auto& [key, move] : bestMoves) {
        if (key.substr(0, prefix.size()) != prefix) continue;
        const Vec3 escaper = Utils::GetVector3(key.substr(prefix.size()));
        // Height is dropped and x and z become whole numbers, which loses nothing on a grid of
        // multiples of 5. The result has the same form as the positions in the picture, so the two
        // maps can be compared directly.
        moves[std::to_string(static_cast<int>(escaper.x)) + "," + std::to_string(static_cast<int>(escaper.z))] =
            Utils::GetMoveIndex(Utils::GetString(move));
    }
    return moves;
}

TEST_F(ToolTest, APicturesArrowsAreTheMapEntriesOfItsChaserPosition) {
    for (const int number : {1, 3, 5}) {
        const fs::path layoutFile = ShippedLayoutFile(number);
        const BoardLayoutResult loaded = LoadBoardLayout(layoutFile);
        ASSERT_TRUE(loaded.layout) << loaded.error;
        const std::string layout = std::to_string(number);
        const fs::path maps = folder / ("maps" + layout);
        // The maps are written first, by a run of their own, and both pictures of this layout are
        // then compared with that one file.
        ASSERT_EQ(Run({layoutFile.string(), "--layout", layout, "--out", maps.string()}).status, 0);
        const std::string bestMoveFile = ReadFile(maps / ("best_move_map_level" + layout + ".txt"));
        const Vec3 start = loaded.layout->chaserStart;
        // Pointers are used so that the check on chaser-first can tell by address which of the two
        // positions is in use.
        for (const Vec3* chaserAt : {&start, &loaded.layout->escaperStart}) {
            const Vec3& chaser = *chaserAt;
            const std::string position =
                std::to_string(static_cast<int>(chaser.x)) + "," + std::to_string(static_cast<int>(chaser.z));
            SCOPED_TRACE("layout " + layout + ", chaser at " + position);
            // The pictures folder is not created by the test, so the tool has to make the parent
            // of its output file.
            const fs::path picture = folder / "pictures" / ("layout" + layout + "_" + position + ".svg");
            const ToolRun run =
                Run({layoutFile.string(), "--layout", layout, "--picture", position, "--out", picture.string()});
            ASSERT_EQ(run.status, 0) << run.err;
            const std::string svg = ReadFile(picture);
            const std::map<std::string, int> drawn = PictureMoves(svg);
            // Comparing whole maps catches a missing arrow, an extra one and one with the wrong
            // direction alike.
            EXPECT_EQ(drawn, MapFileMoves(bestMoveFile, *loaded.layout, chaser));
            // Every other free position is drawn as having no planned move.
            EXPECT_EQ(drawn.size() + Count(svg, "class=\"no-move\""), FreeBoardPositions(*loaded.layout).size());
            EXPECT_EQ(Count(svg, "class=\"chaser\""), 1u);
            // Standing on an escaper's start the chaser is first nowhere.
            EXPECT_EQ(Count(svg, "class=\"chaser-first\"") > 0, chaserAt == &start) << Count(svg, "chaser-first");
            // The class is matched with both its quotes, so other class names that merely contain
            // the word are not counted.
            EXPECT_EQ(Count(svg, "class=\"exit\""), loaded.layout->destinations.size());
        }
    }
}

TEST_F(ToolTest, AllPicturesGiveOnePerChaserPositionAndAnIndex) {
    const fs::path layoutFile = Write("pocket.json", POCKET_LAYOUT);
    const BoardLayoutResult loaded = LoadBoardLayout(layoutFile);
    ASSERT_TRUE(loaded.layout) << loaded.error;
    const fs::path out = folder / "all";
    const ToolRun run = Run({layoutFile.string(), "--layout", "2", "--picture", "all", "--out", out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Vec3> free = FreeBoardPositions(*loaded.layout);
    const std::string index = ReadFile(out / "index.html");
    size_t pictures = 0;
    // Only .svg files count, because the index page lies in the same folder.
    for (const auto& entry : fs::directory_iterator(out)) pictures += entry.path().extension() == ".svg" ? 1 : 0;
    EXPECT_EQ(pictures, free.size());
    for (const Vec3& position : free) {
        // The file name carries x and z as whole numbers with their sign, for example
        // chaser_-60_5.svg.
        const std::string file = "chaser_" + std::to_string(static_cast<int>(position.x)) + "_" +
                                 std::to_string(static_cast<int>(position.z)) + ".svg";
        ASSERT_TRUE(fs::is_regular_file(out / file)) << file;
        EXPECT_NE(index.find("href=\"" + file + "\""), std::string::npos) << file;
    }
    // The sealed row: 23 free positions without a way out and without a planned move.
    const std::string picture = ReadFile(out / "chaser_0_5.svg");
    // From x = -60 to 50 in steps of 5 there are 110 / 5 + 1 = 23 positions. The boxes cover z
    // from 28 to 60 and from 70 to 101, which leaves z = 65 free between them.
    EXPECT_EQ(Count(picture, "class=\"pocket\""), 23u);
    EXPECT_EQ(PictureMoves(picture).count("0,65"), 0u);
    EXPECT_GT(Count(picture, "class=\"blocked\""), 0u);

    // One picture of the folder is the single picture of its chaser position, moves and all.
    const fs::path single = folder / "single.svg";
    // The chaser's position 0,5 is the one that the file chaser_0_5.svg was drawn for.
    ASSERT_EQ(Run({layoutFile.string(), "--layout", "2", "--picture", "0,5", "--out", single.string()}).status, 0);
    EXPECT_EQ(PictureMoves(picture), PictureMoves(ReadFile(single)));
}

TEST_F(ToolTest, ABadPicturePositionExitsWithStatusTwoNamingItAndWritesNothing) {
    const fs::path layoutFile = Write("pocket.json", POCKET_LAYOUT);
    const fs::path out = folder / "picture.svg";
    struct Case {
        const char* what;
        std::string position;
        std::vector<std::string> fragments;
    };
    // The layout is valid and each row breaks one rule for the position. At 0,50 the chaser is on
    // the grid and on the board, but inside the first box, which spans z from 28 to 60; that
    // message has to name the layout file, where the obstacle stands.
    const std::vector<Case> cases = {
        {"not on the grid", "3,15", {"\"3,15\"", "not on the grid", "multiples of 5"}},
        {"x beyond the board", "55,15", {"\"55,15\"", "off the board", "-60 to 50"}},
        {"z below the board", "0,-15", {"\"0,-15\"", "off the board", "-10 to 100"}},
        {"beyond every integer", "99999999999,0", {"\"99999999999,0\"", "whole world units"}},
        {"blocked by an obstacle", "0,50", {"\"0,50\"", "blocked", "pocket.json"}},
        {"one number", "15", {"\"15\"", "CHASER_X,CHASER_Z"}},
        {"three numbers", "0,5,0", {"\"0,5,0\"", "CHASER_X,CHASER_Z"}},
        {"a fraction", "0.5,5", {"\"0.5,5\""}},
        {"a word", "middle", {"\"middle\""}},
        {"empty", "", {"--picture must be"}},
        {"100,000 bytes", std::string(100'000, '5'), {"\"555", "...\""}},
    };
    for (const Case& c : cases) {
        const ToolRun run = Run({layoutFile.string(), "--layout", "2", "--picture", c.position, "--out", out.string()});
        EXPECT_EQ(run.status, 2) << c.what << "\n" << run.err;
        EXPECT_LT(run.err.size(), 2'000u) << c.what;
        for (const std::string& fragment : c.fragments) {
            EXPECT_NE(run.err.find(fragment), std::string::npos) << c.what << ": " << run.err;
        }
        EXPECT_FALSE(fs::exists(out)) << c.what;
    }
    // The option comes last so that nothing follows it that could be taken for its value.
    const ToolRun noValue = Run({layoutFile.string(), "--layout", "2", "--out", out.string(), "--picture"});
    EXPECT_EQ(noValue.status, 2);
    EXPECT_NE(noValue.err.find("--picture needs a value"), std::string::npos) << noValue.err;
    // A single picture is written to a file, so an existing folder as its output is refused as bad
    // input with status 2, not as a failed write with status 1.
    const ToolRun aFolder = Run({layoutFile.string(), "--layout", "2", "--picture", "0,5", "--out", folder.string()});
    EXPECT_EQ(aFolder.status, 2);
    EXPECT_NE(aFolder.err.find("is a folder"), std::string::npos) << aFolder.err;
}

}  // namespace
}  // namespace cornered
