// A level whose board has no map resources: the escaper computes the best-move map behind the
// loading bar, the distances and paths, then the path file's text, then the chaser positions,
// each step over as many frames as its time budget asks (a piece a frame at least),
// writes both maps, the same whatever the budget, and the match starts;
// a level whose map resources are damaged, which are computed and written as missing ones
// are; and a board on which no two free positions are joined, whose (empty) distances are
// computed once, not at every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/constants.h"
#include "board/utils.h"
#include "escaper/escaper_script.h"
#include "match/game_manager_script.h"
#include "platform/box_collider.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/widgets/widgets.h"
#include "scenes/chase_scene_builder.h"
#include "scenes/chase_scene_names.h"
#include "tests/scenarios/chase_story.h"

namespace cornered::scenarios {
namespace {

using Names = ChaseSceneNames;

constexpr const char* STEP_LOG = "Updated best move map for chaser positions ";
constexpr const char* FILL_LOG = "Computed the distance and path maps, pieces ";
constexpr const char* TEXT_LOG = "Wrote the path map text, pieces ";
constexpr const char* FILE_LOG = "Wrote the path map file in ";

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path MapFile(const std::filesystem::path& folder, const char* baseName, int32_t layout) {
    return folder / (baseName + std::to_string(layout) + ".txt");
}

std::vector<std::string> StepLines(const ScopedLogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines()) {
        if (line.rfind(STEP_LOG, 0) == 0) lines.push_back(line);
    }
    return lines;
}

// The first and last chaser position of each frame's step line.
std::vector<std::pair<int32_t, int32_t>> StepRanges(const ScopedLogCapture& log) {
    std::vector<std::pair<int32_t, int32_t>> ranges;
    for (const std::string& line : StepLines(log)) {
        std::istringstream words(line.substr(std::string(STEP_LOG).size()));
        int32_t first = -1, last = -1;
        std::string to;
        words >> first >> to >> last;
        ranges.emplace_back(first, last);
    }
    return ranges;
}

// The step lines cover the chaser positions 0..positions-1 in order, each once.
void ExpectEveryPositionOnce(const ScopedLogCapture& log, size_t positions) {
    int32_t next = 0;
    for (const auto& [first, last] : StepRanges(log)) {
        EXPECT_EQ(first, next);
        EXPECT_GE(last, first);
        next = last + 1;
    }
    EXPECT_EQ(next, static_cast<int32_t>(positions));
}

std::vector<std::string> LinesWith(const ScopedLogCapture& log, const std::string& part) {
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines()) {
        if (line.find(part) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// Lines of a step that did one piece a frame: "<step>k to k of <pieces>", k from 1, each piece once.
void ExpectOnePieceAFrame(const std::vector<std::string>& lines, const std::string& step) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string piece = std::to_string(i + 1);
        const std::string expected = step + piece + " to " + piece + " of " + std::to_string(lines.size()) + " in ";
        EXPECT_EQ(lines[i].rfind(expected, 0), 0u) << lines[i];
    }
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(MapLoadingStory, WithoutItsMapsALevelWithNoTimeToSpareComputesOnePositionAFrameWritesThemAndIsPlayed) {
    constexpr int32_t LEVEL = 2;
    constexpr int32_t LAYOUT = 2;
    TempFolder resources("resources");
    ChaseStory story(OptionsWithoutMaps(resources.Path(), LAYOUT));
    story.StoreReturningPlayer(LEVEL, LEVEL);
    const ScopedLogCapture log;
    story.OpenLevel(LEVEL);

    EscaperScript& escaper = story.Escaper();
    escaper.SetMapBuildFrameBudget(std::chrono::steady_clock::duration::zero());
    const Slider& loadingBar = *story.Object(Names::LOADING_BAR).GetComponent<Slider>();
    const auto positions = static_cast<int32_t>(escaper.GetValidPositions().size());
    ASSERT_GT(positions, 100);
    EXPECT_EQ(escaper.CurChaserPositionIndex(), 0) << "the first frame only starts the loads";

    const std::filesystem::path bestMoveFile =
        MapFile(resources.Path(), EscaperScript::BEST_MOVE_MAP_FILE_NAME, LAYOUT);
    const std::filesystem::path pathFile = MapFile(resources.Path(), EscaperScript::PATH_MAP_FILE_NAME, LAYOUT);
    // The distances and paths take frames of their own, a piece each (the searches, then a
    // source's distances, then a source's paths), then the path file's text, then the file.
    int32_t loadingFrames = 0;
    float lastValue = loadingBar.Value();
    while (!std::filesystem::exists(pathFile)) {
        ASSERT_LT(loadingFrames, 10 * positions) << "written once its text is complete";
        story.Frames(1);
        ++loadingFrames;
        EXPECT_GE(loadingBar.Value(), lastValue);
        EXPECT_LE(loadingBar.Value(), 1.0f / static_cast<float>(positions)) << "the bar moves with the distances";
        lastValue = loadingBar.Value();
    }
    EXPECT_EQ(escaper.CurChaserPositionIndex(), 0) << "the positions start in the next frame";
    EXPECT_FALSE(escaper.GetDistanceMap().empty());
    const std::vector<std::string> fillLines = LinesWith(log, FILL_LOG);
    const std::vector<std::string> textLines = LinesWith(log, TEXT_LOG);
    EXPECT_EQ(fillLines.size(), static_cast<size_t>(1 + 2 * positions));
    ExpectOnePieceAFrame(fillLines, FILL_LOG);
    EXPECT_GT(textLines.size(), 1u);
    ExpectOnePieceAFrame(textLines, TEXT_LOG);
    EXPECT_EQ(LinesWith(log, FILE_LOG).size(), 1u);
    EXPECT_EQ(static_cast<size_t>(loadingFrames), fillLines.size() + textLines.size() + 1)
        << "the file in a frame of its own";
    EXPECT_EQ(loadingBar.Value(), 1.0f / static_cast<float>(positions));
    int32_t steps = 0;
    while (true) {
        const int32_t before = escaper.CurChaserPositionIndex();
        story.Frames(1);
        if (escaper.IsBestMoveMapLoaded()) break;
        ASSERT_EQ(escaper.CurChaserPositionIndex(), before + 1) << "one chaser position per frame";
        ++steps;
        ASSERT_LE(steps, positions);
        // After k positions the bar shows (k + 1) / N, full from the last but one on.
        EXPECT_EQ(loadingBar.Value(), std::min(1.0f, static_cast<float>(steps + 1) / static_cast<float>(positions)))
            << "after " << steps << " positions";
        EXPECT_TRUE(story.Player().IsActive(Names::LOADING_BAR));
        EXPECT_EQ(story.Status(), GameManagerScript::GAME_NOT_STARTED);
        EXPECT_FALSE(std::filesystem::exists(bestMoveFile)) << "written once complete";
    }
    EXPECT_EQ(steps, positions);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_NOT_STARTED);

    // The next frame writes the best-move map and starts the countdown.
    story.Frames(1);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_PAUSED);
    EXPECT_FALSE(story.Player().IsActive(Names::LOADING_BAR));
    ASSERT_TRUE(std::filesystem::exists(bestMoveFile));
    // The map a level computes is the one shipped for its layout.
    EXPECT_TRUE(ReadFile(bestMoveFile) ==
                ReadFile(MapFile(CORNERED_BUILD_RESOURCES, EscaperScript::BEST_MOVE_MAP_FILE_NAME, LAYOUT)));
    EXPECT_TRUE(ReadFile(pathFile) ==
                ReadFile(MapFile(CORNERED_BUILD_RESOURCES, EscaperScript::PATH_MAP_FILE_NAME, LAYOUT)));

    const std::vector<std::string> lines = StepLines(log);
    ASSERT_EQ(lines.size(), static_cast<size_t>(positions));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string index =
            STEP_LOG + std::to_string(i) + " to " + std::to_string(i) + " of " + std::to_string(positions) + " in ";
        EXPECT_EQ(lines[i].rfind(index, 0), 0u) << lines[i];
        EXPECT_EQ(lines[i].substr(lines[i].size() - 3), " ms") << lines[i];
    }

    // Played as usual: the chaser runs, the escaper flees, and a catch (the chaser put
    // beside the escaper) wins.
    story.WaitForPlay();
    const Vec3 chaserStart = story.Object(Names::CHASER).Position();
    const Vec3 escaperStart = story.Object(Names::ESCAPER).Position();
    story.Player().Press(Names::SPLIT_UP_BUTTON);
    story.Frames(16);
    story.Player().Release(Names::SPLIT_UP_BUTTON);
    EXPECT_GT(story.Object(Names::CHASER).Position().z, chaserStart.z);
    EXPECT_NE(story.Object(Names::ESCAPER).Position(), escaperStart);
    story.PutChaserNextTo(Names::ESCAPER);
    story.Frames(1);
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_WON);
}

// A budget decides only how many frames the loading takes: the files are the shipped ones.
TEST(MapLoadingStory, TheComputedMapsAreTheShippedOnesWhateverTheFrameBudget) {
    constexpr int32_t LEVEL = 1;
    constexpr int32_t LAYOUT = 1;
    const std::filesystem::path shipped = CORNERED_BUILD_RESOURCES;
    const std::string shippedBestMoves = ReadFile(MapFile(shipped, EscaperScript::BEST_MOVE_MAP_FILE_NAME, LAYOUT));
    const std::string shippedPaths = ReadFile(MapFile(shipped, EscaperScript::PATH_MAP_FILE_NAME, LAYOUT));
    struct Case {
        const char* what;
        std::chrono::steady_clock::duration budget;
        bool oneFrame;  // surely every step in one frame
        bool split;     // surely the distances, paths and path text over several frames each
    };
    const std::vector<Case> cases = {{"a small budget", std::chrono::microseconds(300), false, true},
                                     {"the game's budget", EscaperScript::MAP_BUILD_FRAME_BUDGET, false, false},
                                     {"all the time there is", std::chrono::hours(1), true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder resources("resources");
        ChaseStory story(OptionsWithoutMaps(resources.Path(), LAYOUT));
        story.StoreReturningPlayer(LEVEL, LEVEL);
        const ScopedLogCapture log;
        story.OpenLevel(LEVEL);
        story.Escaper().SetMapBuildFrameBudget(c.budget);
        story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 30.0);

        const size_t positions = story.Escaper().GetValidPositions().size();
        ExpectEveryPositionOnce(log, positions);
        const size_t fillFrames = LinesWith(log, FILL_LOG).size();
        const size_t textFrames = LinesWith(log, TEXT_LOG).size();
        if (c.oneFrame) {
            EXPECT_EQ(StepLines(log).size(), 1u);
            EXPECT_EQ(fillFrames, 1u);
            EXPECT_EQ(textFrames, 1u);
        }
        if (c.split) {
            EXPECT_GT(fillFrames, 1u);
            EXPECT_GT(textFrames, 1u);
        }
        EXPECT_TRUE(ReadFile(MapFile(resources.Path(), EscaperScript::BEST_MOVE_MAP_FILE_NAME, LAYOUT)) ==
                    shippedBestMoves);
        EXPECT_TRUE(ReadFile(MapFile(resources.Path(), EscaperScript::PATH_MAP_FILE_NAME, LAYOUT)) == shippedPaths);
    }
}

// The web build keeps what it builds in a cache folder in browser storage: the maps a level
// computes go there, the resource folder is left alone, and a reload reads them from there.
TEST(MapLoadingStory, WithACacheFolderTheComputedMapsAreKeptThereAndReadAtTheNextLoad) {
    constexpr int32_t LEVEL = 1;
    constexpr int32_t LAYOUT = 1;
    TempFolder resources("resources");
    TempFolder storage("storage");
    StoryOptions options = OptionsWithoutMaps(resources.Path(), LAYOUT);
    options.cacheFolder = storage.Path() / "cache";
    const std::filesystem::path shipped = CORNERED_BUILD_RESOURCES;
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "first load" : "after a reload");
        ChaseStory story(options);
        story.StoreReturningPlayer(LEVEL, LEVEL);
        const ScopedLogCapture log;
        story.OpenLevel(LEVEL);
        story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 30.0);
        EXPECT_EQ(StepLines(log).empty(), load == 1) << "computed once, then read";
        for (const char* name : {EscaperScript::BEST_MOVE_MAP_FILE_NAME, EscaperScript::PATH_MAP_FILE_NAME}) {
            EXPECT_TRUE(ReadFile(MapFile(*options.cacheFolder, name, LAYOUT)) ==
                        ReadFile(MapFile(shipped, name, LAYOUT)))
                << name;
            EXPECT_FALSE(std::filesystem::exists(MapFile(resources.Path(), name, LAYOUT))) << name;
        }
        EXPECT_FALSE(story.Escaper().GetBestMoveMap()->empty());
        EXPECT_FALSE(story.Escaper().GetPathMap()->empty());
    }
}

// The last position of the first path dropped: the path no longer ends where its key says.
std::string FirstPathShortened(const std::string& text) {
    const size_t lastComma = text.rfind(',', text.find(' '));
    return text.substr(0, lastComma) + text.substr(text.find(' '));
}

// The text up to a "," in the middle: the last entry's path stops short.
std::string CutInAPath(const std::string& text) { return text.substr(0, text.find(',', text.size() / 2)); }

TEST(MapLoadingStory, ADamagedMapFileIsLoggedOnceAndComputedAndWrittenAsAMissingOneIs) {
    constexpr int32_t LEVEL = 7;  // two escapers, both of which read the path map
    constexpr int32_t LAYOUT = 2;
    struct Case {
        const char* what;
        const char* damagedFile;
        std::function<std::string(const std::string&)> damage;  // of the shipped text
        const char* why;                                        // part of the line logged
    };
    const std::vector<Case> cases = {
        {"a path entry cut mid-list", EscaperScript::PATH_MAP_FILE_NAME, CutInAPath,
         "has a path that does not run between the positions of its key"},
        {"a path whose ends disagree with its key", EscaperScript::PATH_MAP_FILE_NAME, FirstPathShortened, "entry 1 "},
        {"an empty path file", EscaperScript::PATH_MAP_FILE_NAME, [](const std::string&) { return std::string(); },
         "the file is empty"},
        // Whatever the reason: the cut may fall inside an entry or after one.
        {"a best-move file cut in half", EscaperScript::BEST_MOVE_MAP_FILE_NAME,
         [](const std::string& text) { return text.substr(0, text.size() / 2); }, ""},
        {"a best-move file cut after an entry", EscaperScript::BEST_MOVE_MAP_FILE_NAME,
         [](const std::string& text) { return text.substr(0, text.rfind(' ', text.size() / 2)); },
         "the file ends without its end entry"},
        {"an empty best-move file", EscaperScript::BEST_MOVE_MAP_FILE_NAME,
         [](const std::string&) { return std::string(); }, "the file is empty"},
    };
    const std::filesystem::path shipped = CORNERED_BUILD_RESOURCES;
    const std::string shippedBestMoves = ReadFile(MapFile(shipped, EscaperScript::BEST_MOVE_MAP_FILE_NAME, LAYOUT));
    const std::string shippedPaths = ReadFile(MapFile(shipped, EscaperScript::PATH_MAP_FILE_NAME, LAYOUT));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder resources("resources");
        ChaseStory story(OptionsWithoutMaps(resources.Path(), LAYOUT));
        const std::filesystem::path bestMoveFile =
            MapFile(resources.Path(), EscaperScript::BEST_MOVE_MAP_FILE_NAME, LAYOUT);
        const std::filesystem::path pathFile = MapFile(resources.Path(), EscaperScript::PATH_MAP_FILE_NAME, LAYOUT);
        const bool bestMovesDamaged = c.damagedFile == EscaperScript::BEST_MOVE_MAP_FILE_NAME;
        WriteFile(bestMoveFile, bestMovesDamaged ? c.damage(shippedBestMoves) : shippedBestMoves);
        WriteFile(pathFile, bestMovesDamaged ? shippedPaths : c.damage(shippedPaths));
        story.StoreReturningPlayer(LEVEL, LEVEL);
        const ScopedLogCapture log;
        story.OpenLevel(LEVEL);
        story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 30.0);

        const std::string damagedName = MapFile(resources.Path(), c.damagedFile, LAYOUT).string();
        const std::vector<std::string> damageLines = LinesWith(log, "damaged");
        EXPECT_EQ(damageLines.size(), 1u);
        for (const std::string& line : damageLines) {
            EXPECT_NE(line.find(damagedName + " "), std::string::npos) << line;
            EXPECT_NE(line.find(c.why), std::string::npos) << line;
        }
        // A damaged best-move map is computed chaser position by chaser position; a damaged
        // path map with the distances, at once.
        const auto positions = story.Escaper().GetValidPositions().size();
        if (bestMovesDamaged) {
            ExpectEveryPositionOnce(log, positions);
        } else {
            EXPECT_TRUE(StepLines(log).empty());
        }
        // Both escapers play with the computed maps, which are written out for the next load.
        EXPECT_TRUE(ReadFile(bestMoveFile) == shippedBestMoves);
        EXPECT_TRUE(ReadFile(pathFile) == shippedPaths);
        EXPECT_EQ(story.Escaper().GetPathMap()->size(), positions * (positions - 1) / 2);
        EXPECT_EQ(story.Escaper(Names::SECOND_ESCAPER).GetPathMap(), story.Escaper().GetPathMap());
        EXPECT_EQ(story.Escaper(Names::SECOND_ESCAPER).GetBestMoveMap(), story.Escaper().GetBestMoveMap());
        EXPECT_FALSE(story.Escaper().GetBestMoveMap()->empty());
    }
}

TEST(MapLoadingStory, OnABoardWithoutJoinedPositionsTheDistancesAreComputedOnce) {
    constexpr int32_t LEVEL = 1;
    constexpr int32_t LAYOUT = 1;
    TempFolder resources("resources");
    ChaseStory story(OptionsWithoutMaps(resources.Path(), LAYOUT));
    story.StoreReturningPlayer(LEVEL, LEVEL);
    story.Player().LoadScene(ChaseSceneName(LEVEL));

    // Before the set-ups run: every board position but five, none of them neighbours, gets
    // a unit box among the escaper's obstacles.
    EscaperScript& escaper = story.Escaper();
    const Vec3 start = story.Object(Names::ESCAPER).Position();
    const std::vector<Vec3> freePositions = {start,
                                             {-30.0f, Constants::MIN_Y, 20.0f},
                                             {20.0f, Constants::MIN_Y, 20.0f},
                                             {-30.0f, Constants::MIN_Y, 90.0f},
                                             {40.0f, Constants::MIN_Y, 90.0f}};
    Scene& scene = story.Player().CurrentScene();
    for (int32_t x = Constants::MIN_X; x <= Constants::MAX_X; x += Constants::RESOLUTION_FACTOR) {
        for (int32_t z = Constants::MIN_Z; z <= Constants::MAX_Z; z += Constants::RESOLUTION_FACTOR) {
            const Vec3 position{static_cast<float>(x), Constants::MIN_Y, static_cast<float>(z)};
            if (std::find(freePositions.begin(), freePositions.end(), position) != freePositions.end()) continue;
            SceneObject& wall = scene.CreateObject("TestWall");
            wall.SetPosition(position);
            wall.AddComponent<BoxCollider>();
            escaper.obstacles.push_back(&wall);
        }
    }
    const ScopedLogCapture log;
    escaper.SetMapBuildFrameBudget(std::chrono::steady_clock::duration::zero());
    story.Frames(1);
    ASSERT_EQ(escaper.GetValidPositions().size(), freePositions.size());

    const std::filesystem::path pathFile = MapFile(resources.Path(), EscaperScript::PATH_MAP_FILE_NAME, LAYOUT);
    for (int32_t frame = 0; frame < 1000 && escaper.CurChaserPositionIndex() == 0; ++frame) story.Frames(1);
    ASSERT_EQ(escaper.CurChaserPositionIndex(), 1);
    ASSERT_TRUE(std::filesystem::exists(pathFile)) << "the first steps compute the distances and write the paths";
    std::filesystem::remove(pathFile);

    story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 1.0);
    EXPECT_FALSE(std::filesystem::exists(pathFile)) << "the later steps computed the distances again";
    EXPECT_TRUE(escaper.GetDistanceMap().empty());
    EXPECT_TRUE(std::filesystem::exists(MapFile(resources.Path(), EscaperScript::BEST_MOVE_MAP_FILE_NAME, LAYOUT)));
    EXPECT_EQ(StepLines(log).size(), freePositions.size());
}

}  // namespace
}  // namespace cornered::scenarios
