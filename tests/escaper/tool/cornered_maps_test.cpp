// cornered-maps as a level designer runs it: bad input is refused with status 2 and nothing
// written; every shipped layout gives map files that parse and cover the board.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/constants.h"
#include "board/utils.h"
#include "escaper/board_layout.h"
#include "escaper/map_file_format.h"

namespace cornered {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ToolTest : public ::testing::Test {
protected:
    ToolTest() {
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("cornered-maps-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~ToolTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Runs the tool without a shell, its output captured in files of the test folder.
    ToolRun Run(const std::vector<std::string>& arguments) {
        const fs::path outFile = folder / "tool-stdout";
        const fs::path errFile = folder / "tool-stderr";
        std::vector<std::string> all{CORNERED_MAPS_TOOL};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ToolRun run;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(outFile);
        run.err = ReadFile(errFile);
        fs::remove(outFile);
        fs::remove(errFile);
        return run;
    }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = folder / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    fs::path folder;
};

fs::path ShippedLayoutFile(int number) {
    return fs::path(CORNERED_SOURCE_RESOURCES) / "layouts" / ("layout" + std::to_string(number) + ".json");
}

constexpr const char* VALID_LAYOUT =
    R"({"escaperStart": [0, -2.5, 50], "secondEscaperStart": [20, -2.5, 50], "chaserStart": [0, -2.5, 20]})";

TEST_F(ToolTest, HelpPrintsTheUsage) {
    const ToolRun run = Run({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: cornered-maps LAYOUT.json --layout N --out DIR"), std::string::npos) << run.out;
}

TEST_F(ToolTest, BadInputExitsWithStatusTwoNamingTheProblemAndWritesNothing) {
    const fs::path valid = Write("valid.json", VALID_LAYOUT);
    const fs::path invalidJson = Write("invalid.json", R"({"escaperStart": [0, -2.5, 50],)");
    const fs::path wrongType = Write("wrong_type.json", R"({"escaperStart": "middle"})");
    const fs::path wrongStep = Write("wrong_step.json", R"({"resolutionFactor": 10, "escaperStart": [0, -2.5, 50]})");
    const fs::path noFreePosition = Write(
        "closed.json",
        std::string(VALID_LAYOUT).insert(1, R"("obstacles": [{"center": [0, 0, 45], "size": [200, 10, 200]}], )"));
    const fs::path beyondRange =
        Write("beyond_range.json", std::string(VALID_LAYOUT).insert(1, R"("closenessDistance": 1e999, )"));
    const fs::path deep =
        Write("deep.json", std::string(VALID_LAYOUT)
                               .insert(1, R"("name": )" + std::string(70'000, '[') + std::string(70'000, ']') + ", "));
    const fs::path aFile = Write("not_a_folder", "");
    const std::string out = (folder / "out").string();
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> fragments;
    };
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
        {"nested 70,000 deep",
         {deep.string(), "--layout", "1", "--out", out},
         {"deep.json: \"name[0][0]", "is nested more than 64 levels deep"}},
        {"no free position",
         {noFreePosition.string(), "--layout", "1", "--out", out},
         {"closed.json", "\"obstacles\"", "no free board position"}},
        {"layout number 0", {valid.string(), "--layout", "0", "--out", out}, {"--layout", "1..5", "\"0\""}},
        {"layout number 6", {valid.string(), "--layout", "6", "--out", out}, {"--layout", "\"6\""}},
        {"layout number not a number", {valid.string(), "--layout", "one", "--out", out}, {"--layout", "\"one\""}},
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
    for (const Case& c : cases) {
        const ToolRun run = Run(c.arguments);
        EXPECT_EQ(run.status, 2) << c.what << "\n" << run.err;
        EXPECT_LT(run.err.size(), 2'000u) << c.what << ": a message quotes only the start of what it was given";
        for (const std::string& fragment : c.fragments) {
            EXPECT_NE(run.err.find(fragment), std::string::npos) << c.what << ": " << run.err;
        }
        EXPECT_FALSE(fs::exists(out)) << c.what;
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
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("best_move_map_level1.txt was not written"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("path_map_level1.txt was not written"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_directory(out / "best_move_map_level1.txt" / "kept"));
    EXPECT_TRUE(fs::is_regular_file(out / "path_map_level1.txt"));
}

std::set<std::string> Texts(const std::vector<Vec3>& positions) {
    std::set<std::string> texts;
    for (const Vec3& position : positions) texts.insert(Utils::GetString(position));
    return texts;
}

class ShippedLayoutMaps : public ToolTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLayoutMaps, WrittenFilesParseAndCoverTheBoard) {
    const int number = GetParam();
    const BoardLayoutResult loaded = LoadBoardLayout(ShippedLayoutFile(number));
    ASSERT_TRUE(loaded.layout) << loaded.error;
    const BoardLayout& layout = *loaded.layout;
    const fs::path out = folder / "resources";
    // Stale files from an earlier build are replaced.
    fs::create_directories(out);
    std::ofstream(out / ("best_move_map_level" + std::to_string(number) + ".txt")) << "0:23=1";
    const ToolRun run =
        Run({ShippedLayoutFile(number).string(), "--layout", std::to_string(number), "--out", out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");  // no progress bar when standard error is not a terminal
    const std::vector<Vec3> free = FreeBoardPositions(layout);
    const size_t n = free.size();
    EXPECT_NE(run.out.find(std::to_string(n) + " free positions"), std::string::npos) << run.out;

    const std::string suffix = std::to_string(number) + ".txt";
    BestMoveMap bestMoves;
    PathMap paths;
    const MapBoard board{free, layout.closenessDistance};
    const MapFileReadResult bestMoveRead =
        ReadBestMoveMapText(ReadFile(out / ("best_move_map_level" + suffix)), 5, board, bestMoves);
    const MapFileReadResult pathRead = ReadPathMapText(ReadFile(out / ("path_map_level" + suffix)), board, paths);
    EXPECT_EQ(bestMoveRead.damage, std::nullopt);
    EXPECT_EQ(pathRead.damage, std::nullopt);
    EXPECT_NE(run.out.find(std::to_string(bestMoves.size()) + " best-move entries"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(std::to_string(paths.size()) + " paths"), std::string::npos) << run.out;

    // Every pair of free positions is joined (the shipped boards have no sealed pockets):
    // one path per unordered pair, from the lower index to the higher, in single grid steps.
    EXPECT_EQ(paths.size(), n * (n - 1) / 2);
    const std::set<std::string> freeTexts = Texts(free);
    for (const auto& [key, path] : paths) {
        const size_t colon = key.find(':');
        const int first = std::stoi(key.substr(0, colon));
        const int second = std::stoi(key.substr(colon + 1));
        ASSERT_LT(first, second) << key;
        ASSERT_GE(path.size(), 2u) << key;
        EXPECT_EQ(Utils::GetPositionIndex(path.front(), 5), first) << key;
        EXPECT_EQ(Utils::GetPositionIndex(path.back(), 5), second) << key;
        for (size_t i = 0; i < path.size(); ++i) {
            ASSERT_TRUE(freeTexts.count(Utils::GetString(path[i]))) << key;
            if (i > 0) {
                ASSERT_EQ(Utils::GetDistance(path[i - 1], path[i]), 5.0f) << key;
            }
        }
    }

    // Best moves: only free pairs; the zero move where the escaper stands on the chaser or on
    // an exit; otherwise a move onto a free position.
    const std::vector<Vec3> moves = {{-5, 0, 0}, {5, 0, 0}, {0, 0, -5}, {0, 0, 5}};
    std::map<std::string, Vec3> freeByText;
    for (const Vec3& position : free) freeByText[Utils::GetString(position)] = position;
    for (const auto& [key, move] : bestMoves) {
        const size_t colon = key.find(':');
        ASSERT_TRUE(freeByText.count(key.substr(0, colon)) && freeByText.count(key.substr(colon + 1))) << key;
        const Vec3 escaper = freeByText.at(key.substr(colon + 1));
        if (Utils::GetString(move) != "0,0,0") {
            EXPECT_TRUE(freeTexts.count(Utils::GetString(escaper + move))) << key;
        }
    }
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
    ASSERT_TRUE(bestMoves.count(startKey)) << startKey;
    EXPECT_NE(Utils::GetString(bestMoves.at(startKey)), "0,0,0");
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShippedLayoutMaps, ::testing::Range(1, 6));

TEST_F(ToolTest, TwoRunsWriteByteIdenticalFiles) {
    const fs::path first = folder / "first";
    const fs::path second = folder / "second";
    for (const fs::path& out : {first, second}) {
        const ToolRun run = Run({ShippedLayoutFile(5).string(), "--layout", "5", "--out", out.string()});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    for (const char* name : {"best_move_map_level5.txt", "path_map_level5.txt"}) {
        const std::string text = ReadFile(first / name);
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_TRUE(text == ReadFile(second / name)) << name << " differs between two runs";
    }
}

}  // namespace
}  // namespace cornered
