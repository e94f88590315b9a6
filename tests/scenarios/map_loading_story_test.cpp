// A level whose board has no map resources: the escaper computes the best-move map behind the
// loading bar, the distances and paths, then the path file's text, then the chaser positions,
// each step over as many frames as its time budget asks (a piece a frame at least),
// writes both maps with their check files, the same whatever the budget, and the match
// starts; a level whose map resources are damaged, or were built before its layout changed,
// which are computed and written as missing ones are; map files without check files, which
// are read; and a board on which no two free positions are joined, whose (empty) distances
// are computed once, not at every step.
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
#include "tests/support/plain_map_files.h"

namespace cornered::scenarios {
namespace {

using Names = ChaseSceneNames;

constexpr const char* STEP_LOG = "Updated best move map for chaser position index ";
constexpr const char* FILL_LOG = "Computed the distance and path maps, pieces ";
constexpr const char* TEXT_LOG = "Wrote the path map text, pieces ";
constexpr const char* FILE_LOG = "Wrote the path map file in ";

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path MapFile(const std::filesystem::path& folder, const char* baseName, int32_t layout,
                              const char* extension = ".txt") {
    return folder / (baseName + std::to_string(layout) + extension);
}

std::filesystem::path CheckFile(const std::filesystem::path& folder, const char* baseName, int32_t layout) {
    return MapFile(folder, baseName, layout, ".check");
}

constexpr const char* MAP_NAMES[] = {EscaperScript::BEST_MOVE_MAP_FILE_NAME, EscaperScript::PATH_MAP_FILE_NAME};

// The layout's map files and their check files in `folder` are the build's, byte for byte.
void ExpectTheShippedMaps(const std::filesystem::path& folder, int32_t layout) {
    const std::filesystem::path shipped = CORNERED_BUILD_RESOURCES;
    for (const char* name : MAP_NAMES) {
        EXPECT_TRUE(ReadFile(MapFile(folder, name, layout)) == ReadFile(MapFile(shipped, name, layout))) << name;
        EXPECT_EQ(ReadFile(CheckFile(folder, name, layout)), ReadFile(CheckFile(shipped, name, layout))) << name;
    }
}

std::vector<std::string> StepLines(const ScopedLogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines()) {
        if (line.rfind(STEP_LOG, 0) == 0) lines.push_back(line);
    }
    return lines;
}

// The step lines are "<STEP_LOG><index> in <whole number> ms", one for each chaser position
// 0..positions-1, in order.
void ExpectEveryPositionOnce(const ScopedLogCapture& log, size_t positions) {
    const std::vector<std::string> lines = StepLines(log);
    ASSERT_EQ(lines.size(), positions);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream words(lines[i].substr(std::string(STEP_LOG).size()));
        size_t index = positions;
        std::string in;
        long long milliseconds = -1;
        std::string unit;
        std::string rest;
        words >> index >> in >> milliseconds >> unit;
        EXPECT_EQ(index, i) << lines[i];
        EXPECT_EQ(in, "in") << lines[i];
        EXPECT_GE(milliseconds, 0) << lines[i];
        EXPECT_EQ(unit, "ms") << lines[i];
        EXPECT_FALSE(words >> rest) << lines[i];
    }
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
    ExpectTheShippedMaps(resources.Path(), LAYOUT);
    ExpectEveryPositionOnce(log, static_cast<size_t>(positions));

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

// A budget decides only how many frames the loading takes: the files are the shipped ones,
// and each chaser position has its line however many a frame computes.
TEST(MapLoadingStory, TheComputedMapsAreTheShippedOnesWhateverTheFrameBudget) {
    constexpr int32_t LEVEL = 1;
    constexpr int32_t LAYOUT = 1;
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
            EXPECT_EQ(fillFrames, 1u);
            EXPECT_EQ(textFrames, 1u);
        }
        if (c.split) {
            EXPECT_GT(fillFrames, 1u);
            EXPECT_GT(textFrames, 1u);
        }
        ExpectTheShippedMaps(resources.Path(), LAYOUT);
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
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "first load" : "after a reload");
        ChaseStory story(options);
        story.StoreReturningPlayer(LEVEL, LEVEL);
        const ScopedLogCapture log;
        story.OpenLevel(LEVEL);
        story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 30.0);
        EXPECT_EQ(StepLines(log).empty(), load == 1) << "computed once, then read";
        ExpectTheShippedMaps(*options.cacheFolder, LAYOUT);
        for (const char* name : MAP_NAMES) {
            EXPECT_FALSE(std::filesystem::exists(MapFile(resources.Path(), name, LAYOUT))) << name;
            EXPECT_FALSE(std::filesystem::exists(CheckFile(resources.Path(), name, LAYOUT))) << name;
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

// The first move of the text changed into another legal one (0 and 1 lead along x, and the
// first entries stand far from the board's x edges): the entries alone cannot tell.
std::string AnotherLegalMove(const std::string& text) {
    std::string changed = text;
    const size_t move = changed.find('=') + 1;
    changed[move] = changed[move] == '0' ? '1' : '0';
    return changed;
}

TEST(MapLoadingStory, ADamagedMapFileIsLoggedOnceAndComputedAndWrittenAsAMissingOneIs) {
    constexpr int32_t LEVEL = 7;  // two escapers, which share the primary escaper's maps
    constexpr int32_t LAYOUT = 2;
    constexpr const char* NOT_ITS_TEXT = "is damaged, read as missing: it is not the text its check file describes";
    struct Case {
        const char* what;
        const char* damagedFile;
        std::function<std::string(const std::string&)> damage;  // of the shipped text
        bool withCheckFile;
        const char* why;  // part of the line logged
    };
    const auto empty = [](const std::string&) { return std::string(); };
    const auto cutInHalf = [](const std::string& text) { return text.substr(0, text.size() / 2); };
    const auto cutAfterAnEntry = [](const std::string& text) {
        return text.substr(0, text.rfind(' ', text.size() / 2));
    };
    const std::vector<Case> cases = {
        {"a path entry cut mid-list", EscaperScript::PATH_MAP_FILE_NAME, CutInAPath, true, NOT_ITS_TEXT},
        {"a path entry cut mid-list, no check file", EscaperScript::PATH_MAP_FILE_NAME, CutInAPath, false,
         "has a path that does not run between the positions of its key"},
        {"a path whose ends disagree with its key, no check file", EscaperScript::PATH_MAP_FILE_NAME,
         FirstPathShortened, false, "entry 1 "},
        {"an empty path file", EscaperScript::PATH_MAP_FILE_NAME, empty, true, NOT_ITS_TEXT},
        {"an empty path file, no check file", EscaperScript::PATH_MAP_FILE_NAME, empty, false, "the file is empty"},
        {"a best-move file cut in half", EscaperScript::BEST_MOVE_MAP_FILE_NAME, cutInHalf, true, NOT_ITS_TEXT},
        {"a best-move file cut after an entry", EscaperScript::BEST_MOVE_MAP_FILE_NAME, cutAfterAnEntry, true,
         NOT_ITS_TEXT},
        {"a best-move move changed into another legal one", EscaperScript::BEST_MOVE_MAP_FILE_NAME, AnotherLegalMove,
         true, NOT_ITS_TEXT},
        {"a best-move file cut inside an entry, no check file", EscaperScript::BEST_MOVE_MAP_FILE_NAME,
         [](const std::string& text) { return text.substr(0, text.find('=', text.size() / 2)); }, false,
         "cannot be read"},
        {"an empty best-move file", EscaperScript::BEST_MOVE_MAP_FILE_NAME, empty, true, NOT_ITS_TEXT},
        {"an empty best-move file, no check file", EscaperScript::BEST_MOVE_MAP_FILE_NAME, empty, false,
         "the file is empty"},
    };
    const std::filesystem::path shipped = CORNERED_BUILD_RESOURCES;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder resources("resources");
        ChaseStory story(OptionsWithoutMaps(resources.Path(), LAYOUT));
        for (const char* name : MAP_NAMES) {
            const std::string text = ReadFile(MapFile(shipped, name, LAYOUT));
            const bool damaged = name == c.damagedFile;
            WriteFile(MapFile(resources.Path(), name, LAYOUT), damaged ? c.damage(text) : text);
            if (!damaged || c.withCheckFile)
                WriteFile(CheckFile(resources.Path(), name, LAYOUT), ReadFile(CheckFile(shipped, name, LAYOUT)));
        }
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
        if (c.damagedFile == EscaperScript::BEST_MOVE_MAP_FILE_NAME) {
            ExpectEveryPositionOnce(log, positions);
        } else {
            EXPECT_TRUE(StepLines(log).empty());
        }
        // Both escapers play with the computed maps, which are written out for the next load.
        ExpectTheShippedMaps(resources.Path(), LAYOUT);
        EXPECT_EQ(story.Escaper().GetPathMap()->size(), positions * (positions - 1) / 2);
        EXPECT_EQ(story.Escaper(Names::SECOND_ESCAPER).Maps(), story.Escaper().Maps());
        EXPECT_EQ(story.Escaper(Names::SECOND_ESCAPER).GetPathMap(), story.Escaper().GetPathMap());
        EXPECT_EQ(story.Escaper(Names::SECOND_ESCAPER).GetBestMoveMap(), story.Escaper().GetBestMoveMap());
        EXPECT_FALSE(story.Escaper().GetBestMoveMap()->empty());
    }
}

// Map files written in the format by another tool come without check files: read as they
// are, the match starts on the frame after the load with nothing computed and nothing
// written.
TEST(MapLoadingStory, MapFilesWithoutCheckFilesAreReadWithNothingComputedOrWritten) {
    constexpr int32_t LEVEL = 3;
    constexpr int32_t LAYOUT = 3;
    TempFolder resources("resources");
    ChaseStory story(OptionsWithoutMaps(resources.Path(), LAYOUT));
    const std::filesystem::path shipped = CORNERED_BUILD_RESOURCES;
    for (const char* name : MAP_NAMES) {
        const std::string text = ReadFile(MapFile(shipped, name, LAYOUT));
        ASSERT_EQ(plain_map_files::Read(text, name == EscaperScript::PATH_MAP_FILE_NAME).problem, "")
            << name << " is a file of the format alone";
        WriteFile(MapFile(resources.Path(), name, LAYOUT), text);
    }
    story.StoreReturningPlayer(LEVEL, LEVEL);
    const ScopedLogCapture log;
    story.OpenLevel(LEVEL);
    int32_t frames = 0;
    while (!story.Escaper().IsBestMoveMapLoaded()) {
        ASSERT_LT(frames, 100);
        story.Frames(1);
        ++frames;
    }
    EXPECT_EQ(story.Status(), GameManagerScript::GAME_NOT_STARTED);
    story.Frames(1);
    EXPECT_NE(story.Status(), GameManagerScript::GAME_NOT_STARTED) << "started on the frame after the load";
    EXPECT_TRUE(StepLines(log).empty());
    EXPECT_TRUE(LinesWith(log, "Computed").empty());
    EXPECT_TRUE(LinesWith(log, "read as missing").empty());
    EXPECT_FALSE(story.Escaper().GetBestMoveMap()->empty());
    EXPECT_FALSE(story.Escaper().GetPathMap()->empty());
    for (const char* name : MAP_NAMES) {
        EXPECT_TRUE(ReadFile(MapFile(resources.Path(), name, LAYOUT)) == ReadFile(MapFile(shipped, name, LAYOUT)));
        EXPECT_FALSE(std::filesystem::exists(CheckFile(resources.Path(), name, LAYOUT))) << name;
    }
}

// The web build keeps the maps it computes: after an update that changes a layout, the kept
// maps of the old layout are out of date (their check files name another board) and are
// computed again, even where every entry would still read (here only the escaper's chaser
// safe distance changed).
TEST(MapLoadingStory, KeptMapsOfALayoutThatChangedAreComputedAgain) {
    constexpr int32_t LEVEL = 4;
    constexpr int32_t LAYOUT = 4;
    TempFolder resources("resources");
    TempFolder storage("storage");
    StoryOptions options = OptionsWithoutMaps(resources.Path(), LAYOUT);
    options.cacheFolder = storage.Path() / "cache";
    const std::filesystem::path layoutFile =
        resources.Path() / "layouts" / ("layout" + std::to_string(LAYOUT) + ".json");
    const std::string layoutText = ReadFile(layoutFile);
    const std::string safeDistance = "\"chaserSafeDistance\": 30";
    ASSERT_NE(layoutText.find(safeDistance), std::string::npos);
    std::string changedLayout = layoutText;
    changedLayout.replace(changedLayout.find(safeDistance), safeDistance.size(), "\"chaserSafeDistance\": 20");
    const std::filesystem::path keptBestMoves =
        MapFile(*options.cacheFolder, EscaperScript::BEST_MOVE_MAP_FILE_NAME, LAYOUT);

    struct Load {
        const char* what;
        const std::string& layout;
        bool computed;
        size_t outOfDateLines;
    };
    const std::vector<Load> loads = {{"the first visit", layoutText, true, 0},
                                     {"the next visit", layoutText, false, 0},
                                     {"after the update", changedLayout, true, 2},
                                     {"the visit after that", changedLayout, false, 0}};
    std::string builtBefore;
    for (const Load& load : loads) {
        SCOPED_TRACE(load.what);
        WriteFile(layoutFile, load.layout);
        ChaseStory story(options);
        story.StoreReturningPlayer(LEVEL, LEVEL);
        const ScopedLogCapture log;
        story.OpenLevel(LEVEL);
        story.RunUntilStatus(GameManagerScript::GAME_PAUSED, 30.0);
        EXPECT_EQ(StepLines(log).empty(), !load.computed);
        EXPECT_EQ(LinesWith(log, FILE_LOG).size(), load.computed ? 1u : 0u)
            << "the paths are computed with the best moves, over frames";
        const std::vector<std::string> outOfDate = LinesWith(log, "is out of date, read as missing");
        EXPECT_EQ(outOfDate.size(), load.outOfDateLines);
        for (const std::string& line : outOfDate) {
            EXPECT_NE(line.find(options.cacheFolder->string()), std::string::npos) << line;
        }
        EXPECT_TRUE(LinesWith(log, "damaged").empty());
        const std::string built = ReadFile(keptBestMoves);
        if (load.computed && !builtBefore.empty()) {
            EXPECT_FALSE(built == builtBefore) << "the new layout's maps";
        }
        builtBefore = built;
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
