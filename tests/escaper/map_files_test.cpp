// The escaper's map files and their check files: names by the selected level's layout, what a
// computed map writes and reads back, files with and without check files, a changed byte, a
// changed board, empty maps, failed writes, and the fast computation's files against the
// per-pair searches' files for a board set up from a layout.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/constants.h"
#include "board/utils.h"
#include "escaper/board_layout.h"
#include "escaper/board_setup.h"
#include "escaper/escaper_script.h"
#include "escaper/map_file_format.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "tests/escaper/layout_test_scene.h"

namespace cornered {
namespace {

using layout_testing::LayoutTestScene;

// A window of 8 x 6 positions in the front-left corner (the exit zone included), with one
// pillar: small enough for the per-pair searches over every pair.
BoardLayout SmallLayout() {
    // The window covers x from -60 to -25 and z from -10 to 15, so 8 times 6 grid positions less
    // the pillar.
    BoardLayout layout;
    layout.name = "Window";
    // Each obstacle is a centre and a size. The first starts at x = 17 - 38.5 = -21.5, so -20 is
    // blocked and -25 stays free. The second starts at z = 62.5 - 44 = 18.5, which blocks 20 and
    // leaves 15. The pillar reaches 1.5 to each side and covers its own position alone.
    layout.obstacles = {
        {{17.0f, -2.0f, 45.0f}, {77.0f, 6.0f, 115.0f}},  // x >= -20 blocked
        {{-40.0f, -2.0f, 62.5f}, {50.0f, 6.0f, 88.0f}},  // z >= 20 blocked
        {{-40.0f, -2.0f, 5.0f}, {3.0f, 6.0f, 3.0f}},     // a pillar on (-40, 5)
    };
    // Destinations and starting places lie on grid positions inside the window and off the pillar.
    // Keep that when changing the obstacles.
    layout.destinations = {{-40.0f, Constants::MIN_Y, -10.0f}, {-60.0f, Constants::MIN_Y, 10.0f}};
    layout.escaperStart = {-30.0f, Constants::MIN_Y, 10.0f};
    layout.secondEscaperStart = {-25.0f, Constants::MIN_Y, 0.0f};
    layout.chaserStart = {-50.0f, Constants::MIN_Y, 15.0f};
    return layout;
}

void SelectLevel(LayoutTestScene& scene, int32_t level) {
    // The selected level decides the file names, not the layout passed to BuildBoard, so the tests
    // set it before anything is saved.
    scene.GetScene().GetEngine().Settings().SetInt(Constants::SELECTED_LEVEL, level);
}

// The maps of the layout, computed and written by a fresh escaper of the scene.
EscaperScript& ComputeMaps(LayoutTestScene& scene, const BoardLayout& layout, EscaperScript::MapSearch search) {
    // The scene keeps the escaper. Tests build a second one in the same scene and go on reading
    // the maps of the first through this reference.
    EscaperScript& escaper = *BuildBoard(scene.GetScene(), layout).escaperScript;
    escaper.SetMapSearch(search);
    escaper.PrepareBoard();
    escaper.UpdateDistanceMap();
    // One call handles one chaser position, so the best-move map is complete only after the loop
    // and is saved after it. The path file has no save call here, yet callers find it written when
    // this function returns.
    for (const Vec3& chaser : escaper.GetValidPositions()) escaper.UpdateBestMoveMapForChaserPosition(chaser);
    escaper.SaveBestMoveMapToLocalFile();
    return escaper;
}

// The board an escaper's map files are checked against.
MapBoard BoardOf(const EscaperScript& escaper) { return {escaper.GetValidPositions(), escaper.closenessDistance}; }

std::map<std::string, std::string> AsTexts(const BestMoveMap& map) {
    std::map<std::string, std::string> texts;
    for (const auto& [key, move] : map) texts[key] = Utils::GetString(move);
    return texts;
}

std::map<std::string, std::vector<std::string>> AsTexts(const PathMap& map) {
    std::map<std::string, std::vector<std::string>> texts;
    for (const auto& [key, path] : map) {
        for (const Vec3& position : path) texts[key].push_back(Utils::GetString(position));
    }
    return texts;
}

TEST(MapFiles, NamedAfterTheLayoutOfTheSelectedLevel) {
    struct Case {
        int32_t level;
        const char* bestMoveFile;
        const char* pathFile;
    };
    const std::vector<Case> cases = {{1, "best_move_map_level1", "path_map_level1"},
                                     {6, "best_move_map_level1", "path_map_level1"},
                                     {7, "best_move_map_level2", "path_map_level2"},
                                     {15, "best_move_map_level5", "path_map_level5"}};
    for (const Case& c : cases) {
        LayoutTestScene scene;
        SelectLevel(scene, c.level);
        EscaperScript& escaper = *BuildBoard(scene.GetScene(), SmallLayout()).escaperScript;
        auto bestMoves = std::make_shared<BestMoveMap>();
        (*bestMoves)["-600,-25,-100:-550,-25,-100"] = {5.0f, 0.0f, 0.0f};
        (*bestMoves)["-400,-25,-100:0,-25,0"] = {0.0f, 0.0f, 0.0f};
        escaper.SetBestMoveMap(bestMoves);
        auto paths = std::make_shared<PathMap>();
        (*paths)["0:23"] = {Utils::GetVectorFromPositionIndex(0, 5), Utils::GetVectorFromPositionIndex(23, 5)};
        escaper.SetPathMap(paths);
        escaper.SaveBestMoveMapToLocalFile();
        escaper.SavePathMapToLocalFile();
        EXPECT_EQ(scene.ReadResource(c.bestMoveFile), std::optional<std::string>("92:278=4 0:23=1")) << c.level;
        EXPECT_EQ(scene.ReadResource(c.pathFile), std::optional<std::string>("0:23=0,23")) << c.level;
        EXPECT_TRUE(scene.ReadCheckFile(c.bestMoveFile) && scene.ReadCheckFile(c.pathFile)) << c.level;
    }
}

TEST(MapFiles, ComputedMapsReadBackAsTheSameKeysMovesAndPaths) {
    LayoutTestScene scene;
    SelectLevel(scene, 3);
    const EscaperScript& computed = ComputeMaps(scene, SmallLayout(), EscaperScript::MapSearch::Fast);
    // Two empty maps would compare as equal below, so the computation has to have given something.
    ASSERT_FALSE(computed.GetBestMoveMap()->empty());
    ASSERT_FALSE(computed.GetPathMap()->empty());
    const auto bestMoveText = scene.ReadResource("best_move_map_level3");
    const auto pathText = scene.ReadResource("path_map_level3");
    ASSERT_TRUE(bestMoveText && pathText);

    EscaperScript& reader = *BuildBoard(scene.GetScene(), SmallLayout()).escaperScript;
    // The reader computes nothing. It needs its board prepared because the file is checked against
    // the free positions.
    reader.PrepareBoard();
    ScopedLogCapture log;
    reader.LoadBestMoveMapFromLocalFile(*bestMoveText);
    EXPECT_EQ(AsTexts(*reader.GetBestMoveMap()), AsTexts(*computed.GetBestMoveMap()));
    // Zero moves (at an exit, next to the chaser) are written as 4 and read back as zero.
    const std::string atExit = EscaperScript::GetBestMoveMapKey({-30.0f, -2.5f, 10.0f}, {-40.0f, -2.5f, -10.0f});
    // (-40, -10) is the first destination of the layout, so the escaper is already out and stays
    // where it is.
    EXPECT_EQ(Utils::GetString(reader.GetBestMoveMap()->at(atExit)), "0,0,0");
    // Every position read back is a free position of the board, by text.
    std::set<std::string> free;
    for (const Vec3& position : reader.GetValidPositions()) free.insert(Utils::GetString(position));
    for (const auto& [key, move] : *reader.GetBestMoveMap()) {
        const size_t colon = key.find(':');
        EXPECT_TRUE(free.count(key.substr(0, colon)) && free.count(key.substr(colon + 1))) << key;
    }
    PathMap paths;
    // The path text goes straight to the format's reader, with the board of the second escaper,
    // which did not compute these paths.
    EXPECT_EQ(ReadPathMapText(*pathText, BoardOf(reader), paths).damage, std::nullopt);
    EXPECT_EQ(AsTexts(paths), AsTexts(*computed.GetPathMap()));
    EXPECT_TRUE(log.Lines().empty());
}

// With a closeness beyond the grid step the searches stop near their targets rather than on
// them; the files of such a board still read back whole.
TEST(MapFiles, FilesOfABoardWithAWideClosenessReadBackWhole) {
    // Against a grid step of 5, a closeness of 2.5 reaches no neighbour, 7.5 reaches the next
    // position and 12 reaches two steps along a line.
    for (const float closeness : {2.5f, 7.5f, 12.0f}) {
        LayoutTestScene scene;
        SelectLevel(scene, 5);
        BoardLayout layout = SmallLayout();
        layout.closenessDistance = closeness;
        const EscaperScript& computed = ComputeMaps(scene, layout, EscaperScript::MapSearch::PerPair);
        ASSERT_FALSE(computed.GetPathMap()->empty()) << closeness;
        // The board carries the closeness of the layout. With a smaller one the reader would
        // refuse paths that stop short of their target.
        const MapBoard board = BoardOf(computed);
        BestMoveMap bestMoves;
        PathMap paths;
        EXPECT_EQ(ReadBestMoveMapText(*scene.ReadResource("best_move_map_level5"), 5, board, bestMoves).damage,
                  std::nullopt)
            << closeness;
        EXPECT_EQ(ReadPathMapText(*scene.ReadResource("path_map_level5"), board, paths).damage, std::nullopt)
            << closeness;
        EXPECT_EQ(AsTexts(bestMoves), AsTexts(*computed.GetBestMoveMap())) << closeness;
        EXPECT_EQ(AsTexts(paths), AsTexts(*computed.GetPathMap())) << closeness;
    }
}

// An empty map is an empty file, which only its check file makes an empty map again: without
// one an empty file is taken for a cut one.
TEST(MapFiles, EmptyMapsWriteEmptyFilesThatReadBackWithTheirCheckFiles) {
    LayoutTestScene scene;
    SelectLevel(scene, 2);
    EscaperScript& escaper = *BuildBoard(scene.GetScene(), SmallLayout()).escaperScript;
    escaper.PrepareBoard();
    escaper.SaveBestMoveMapToLocalFile();
    escaper.SavePathMapToLocalFile();
    EXPECT_EQ(scene.ReadResource("best_move_map_level2"), std::optional<std::string>(""));
    EXPECT_EQ(scene.ReadResource("path_map_level2"), std::optional<std::string>(""));
    const auto check = scene.ReadCheckFile("best_move_map_level2");
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(check->rfind("entries=0\n", 0), 0u) << *check;
    {
        ScopedLogCapture log;
        escaper.LoadBestMoveMapFromLocalFile("", check);
        EXPECT_TRUE(log.Lines().empty());
    }
    ScopedLogCapture log;
    escaper.LoadBestMoveMapFromLocalFile("");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("is damaged, read as missing: the file is empty"), std::string::npos)
        << log.Lines()[0];
}

// A reader that loads a text with a check file.
struct CheckedRead {
    bool used = false;  // read into the map, nothing logged
    std::vector<std::string> lines;
};

CheckedRead LoadBestMoves(EscaperScript& reader, const std::string& text, const std::optional<std::string>& check) {
    ScopedLogCapture log;
    reader.LoadBestMoveMapFromLocalFile(text, check);
    return {log.Lines().empty() && !reader.GetBestMoveMap()->empty(), log.Lines()};
}

// Every change of one byte of a best-move file is told by its check file, also the many that
// still read as a map of the board (another legal move, another free position): each is
// logged once and read as missing. Without the check file some of them are read as another
// map.
TEST(MapFiles, EveryOneByteChangeOfAFileWithItsCheckFileIsReadAsMissing) {
    LayoutTestScene scene;
    SelectLevel(scene, 2);
    const EscaperScript& computed = ComputeMaps(scene, SmallLayout(), EscaperScript::MapSearch::Fast);
    // A hundred entries keep the changes few.
    auto some = std::make_shared<BestMoveMap>();
    for (const auto& [key, move] : *computed.GetBestMoveMap()) {
        if (some->size() == 100) break;
        (*some)[key] = move;
    }
    EscaperScript& writer = *BuildBoard(scene.GetScene(), SmallLayout()).escaperScript;
    writer.PrepareBoard();
    writer.SetBestMoveMap(some);
    ASSERT_TRUE(writer.SaveBestMoveMapToLocalFile());
    const std::string text = *scene.ReadResource("best_move_map_level2");
    const std::optional<std::string> check = scene.ReadCheckFile("best_move_map_level2");
    ASSERT_TRUE(check.has_value());

    EscaperScript& reader = *BuildBoard(scene.GetScene(), SmallLayout()).escaperScript;
    reader.PrepareBoard();
    ASSERT_TRUE(LoadBestMoves(reader, text, check).used);
    size_t changes = 0;
    size_t readUnchecked = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        for (const char replacement : std::string_view("0123456789 :=,x\n")) {
            if (replacement == text[i]) continue;
            std::string changed = text;
            changed[i] = replacement;
            ++changes;
            const CheckedRead read = LoadBestMoves(reader, changed, check);
            ASSERT_FALSE(read.used) << "byte " << i << " made " << replacement;
            ASSERT_EQ(read.lines.size(), 1u) << "byte " << i << " made " << replacement;
            EXPECT_NE(read.lines[0].find("best_move_map_level2.txt is damaged, read as missing: "), std::string::npos)
                << read.lines[0];
            BestMoveMap unchecked;
            if (!ReadBestMoveMapText(changed, Constants::RESOLUTION_FACTOR, BoardOf(reader), unchecked).damage) {
                ++readUnchecked;
            }
        }
    }
    EXPECT_GT(changes, 10 * text.size());
    EXPECT_GT(readUnchecked, 0u) << "the entries alone cannot tell these changes";
}

// A file another tool wrote in the format, without a check file, is read when its entries
// agree with the board; a check file that does not read, or names another board, sets the
// file aside.
TEST(MapFiles, FilesWithoutCheckFilesAreReadAndOnlyAgreeingCheckFilesAreTaken) {
    LayoutTestScene scene;
    SelectLevel(scene, 4);
    const EscaperScript& computed = ComputeMaps(scene, SmallLayout(), EscaperScript::MapSearch::Fast);
    const std::string text = *scene.ReadResource("best_move_map_level4");
    const std::string check = *scene.ReadCheckFile("best_move_map_level4");
    BoardLayout moved = SmallLayout();
    moved.destinations.pop_back();
    struct Case {
        const char* what;
        BoardLayout layout;
        std::optional<std::string> check;
        std::string logged;  // empty: read
    };
    const std::vector<Case> cases = {
        {"with its check file", SmallLayout(), check, ""},
        {"without a check file", SmallLayout(), std::nullopt, ""},
        {"with a check file cut short", SmallLayout(), check.substr(0, check.size() / 2),
         "is damaged, read as missing: its check file cannot be read"},
        {"with an empty check file", SmallLayout(), std::string(), "its check file cannot be read"},
        {"on a board with one exit fewer", moved, check,
         "is out of date, read as missing: it was built for another board"},
        {"without a check file on that board", moved, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EscaperScript& reader = *BuildBoard(scene.GetScene(), c.layout).escaperScript;
        reader.PrepareBoard();
        const CheckedRead read = LoadBestMoves(reader, text, c.check);
        EXPECT_EQ(read.used, c.logged.empty());
        if (c.logged.empty()) {
            EXPECT_EQ(AsTexts(*reader.GetBestMoveMap()), AsTexts(*computed.GetBestMoveMap()));
            continue;
        }
        ASSERT_EQ(read.lines.size(), 1u);
        EXPECT_NE(read.lines[0].find(c.logged), std::string::npos) << read.lines[0];
        EXPECT_TRUE(reader.GetBestMoveMap()->empty());
    }
}

// The board stamp changes with everything the maps are computed from, and only with that.
TEST(MapFiles, TheBoardStampFollowsWhatTheMapsAreComputedFrom) {
    LayoutTestScene scene;
    auto stampOf = [&](const BoardLayout& layout) {
        EscaperScript& escaper = *BuildBoard(scene.GetScene(), layout).escaperScript;
        escaper.PrepareBoard();
        return escaper.MapBoardStamp();
    };
    const uint32_t stamp = stampOf(SmallLayout());
    BoardLayout renamed = SmallLayout();
    renamed.name = "Another name";
    renamed.chaserStart = {-55.0f, Constants::MIN_Y, 15.0f};
    renamed.secondEscaperStart = {-30.0f, Constants::MIN_Y, 0.0f};
    EXPECT_EQ(stampOf(renamed), stamp) << "neither the name nor the chaser's start shape the maps";
    std::vector<std::pair<const char*, BoardLayout>> changed(6, {"", SmallLayout()});
    changed[0].first = "an obstacle moved";
    changed[0].second.obstacles[2].center.z = 10.0f;
    changed[1].first = "an exit fewer";
    changed[1].second.destinations.pop_back();
    changed[2].first = "the escaper's start";
    changed[2].second.escaperStart = {-35.0f, Constants::MIN_Y, 10.0f};
    changed[3].first = "the closeness";
    changed[3].second.closenessDistance = 4.5f;
    changed[4].first = "the chaser safe distance";
    changed[4].second.chaserSafeDistance = 25.0f;
    changed[5].first = "the escaper's test box";
    changed[5].second.escaperScale = {8.0f, 1.0f, 8.0f};  // touches the walls from next door
    for (const auto& [what, layout] : changed) EXPECT_NE(stampOf(layout), stamp) << what;
}

// Makes writes beyond `bytes` fail as on a full disk, for the life of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous);
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error, which the code under test can handle.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Limit and signal handler belong to the whole process, so they must be put back before other
    // tests write. The limit goes first: while it holds, the signal stays ignored.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
};

TEST(MapFiles, AFailedWriteLogsOneLineAndLeavesTheEarlierFile) {
    LayoutTestScene scene;
    SelectLevel(scene, 1);
    const EscaperScript& escaper = ComputeMaps(scene, SmallLayout(), EscaperScript::MapSearch::Fast);
    const std::string computedText = *scene.ReadResource("best_move_map_level1");
    // The text has to be longer than the limit set below, or the write would succeed and the test
    // would show nothing.
    ASSERT_GT(computedText.size(), 4096u);
    EscaperScript& writer = *BuildBoard(scene.GetScene(), SmallLayout()).escaperScript;
    writer.PrepareBoard();

    const std::string earlier = "0:23=1";
    // The temporary stream closes at the end of this statement, so the earlier file is complete
    // before the save starts.
    std::ofstream(scene.ResourceFolder() / "best_move_map_level1.txt", std::ios::binary) << earlier;
    writer.SetBestMoveMap(escaper.GetBestMoveMap());
    {
        ScopedLogCapture log;
        // Declared after the log capture and destroyed before it, so the limit holds for little
        // more than this one save.
        const FileSizeLimit diskFull(4096);
        writer.SaveBestMoveMapToLocalFile();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("best_move_map_level1.txt"), std::string::npos) << log.Lines()[0];
    }
    // The earlier text must survive byte for byte, so a failed save may not have started to
    // overwrite the file.
    EXPECT_EQ(scene.ReadResource("best_move_map_level1"), std::optional<std::string>(earlier));
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(scene.ResourceFolder())) {
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            leftovers.push_back(entry.path().string());
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(leftovers.empty()) << leftovers.front();

    // A resource folder that is gone: one line, nothing written, and the caller goes on.
    std::filesystem::remove_all(scene.ResourceFolder());
    ScopedLogCapture log;
    // The map is empty here, but its save has a file to write all the same and so meets the
    // missing folder.
    writer.SavePathMapToLocalFile();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("path_map_level1.txt"), std::string::npos) << log.Lines()[0];
    EXPECT_FALSE(std::filesystem::exists(scene.ResourceFolder()));
}

TEST(MapFiles, FastAndPerPairComputationsWriteTheSameBytesForALayoutBoard) {
    LayoutTestScene scene;
    SelectLevel(scene, 4);
    ComputeMaps(scene, SmallLayout(), EscaperScript::MapSearch::Fast);
    // Both texts are taken into memory now, because the second computation writes to the same two
    // files.
    const auto fastBestMoves = scene.ReadResource("best_move_map_level4");
    const auto fastPaths = scene.ReadResource("path_map_level4");
    ComputeMaps(scene, SmallLayout(), EscaperScript::MapSearch::PerPair);
    const auto referenceBestMoves = scene.ReadResource("best_move_map_level4");
    const auto referencePaths = scene.ReadResource("path_map_level4");
    ASSERT_TRUE(fastBestMoves && fastPaths && referenceBestMoves && referencePaths);
    EXPECT_FALSE(fastBestMoves->empty());
    EXPECT_EQ(*fastBestMoves, *referenceBestMoves);
    EXPECT_EQ(*fastPaths, *referencePaths);
}

}  // namespace
}  // namespace cornered
