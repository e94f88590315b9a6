// The text forms of the best-move and path map files: what is written, what is read back,
// and what happens to text that does not follow the format.
#include "escaper/map_file_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/constants.h"
#include "board/utils.h"
#include "platform/log.h"

namespace cornered {
namespace {

constexpr int32_t STEP = Constants::RESOLUTION_FACTOR;
constexpr int32_t BOARD_POSITIONS = 529;
constexpr const char* RESOURCE = "best_move_map_level3";

Vec3 Board(int32_t index) { return Utils::GetVectorFromPositionIndex(index, STEP); }

std::string Key(int32_t chaser, int32_t escaper) {
    return Utils::GetString(Board(chaser)) + ":" + Utils::GetString(Board(escaper));
}

Vec3 Move(int32_t moveIndex) { return Utils::GetVector3(Utils::GetMoveFromMoveIndex(moveIndex)); }

// Maps compared through position texts, the game's only equality of positions and moves.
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

// The file a best-move map should give, made the slow and obvious way: every key sorted with
// std::string's <, every position turned into its index through Utils.
std::string ReferenceBestMoveText(const BestMoveMap& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    std::string text;
    for (const std::string& key : keys) {
        const size_t colon = key.find(':');
        if (!text.empty()) text += " ";
        text += std::to_string(Utils::GetPositionIndex(Utils::GetVector3(key.substr(0, colon)), STEP)) + ":" +
                std::to_string(Utils::GetPositionIndex(Utils::GetVector3(key.substr(colon + 1)), STEP)) + "=" +
                std::to_string(Utils::GetMoveIndex(Utils::GetString(map.at(key))));
    }
    return text;
}

std::string ReferencePathText(const PathMap& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    std::string text;
    for (const std::string& key : keys) {
        std::string path;
        for (const Vec3& position : map.at(key)) {
            if (!path.empty()) path += ",";
            path += std::to_string(Utils::GetPositionIndex(position, STEP));
        }
        if (!text.empty()) text += " ";
        text += key + "=" + path;
    }
    return text;
}

// Every chaser position of the board against a spread of escaper positions, all five moves;
// the texts of z = 10 and z = 100 ("...,100" and "...,1000") make keys of which one starts
// with the other's chaser text, the case where byte order differs from a field-wise order.
BestMoveMap WideBestMoveMap() {
    BestMoveMap map;
    std::mt19937 random(11);
    for (int32_t chaser = 0; chaser < BOARD_POSITIONS; ++chaser) {
        for (int32_t escaper = chaser % 7; escaper < BOARD_POSITIONS; escaper += 7) {
            map[Key(chaser, escaper)] = Move(static_cast<int32_t>(random() % 5));
        }
    }
    return map;
}

PathMap WidePathMap() {
    PathMap map;
    std::mt19937 random(5);
    for (int32_t first = 0; first < BOARD_POSITIONS; first += 3) {
        for (int32_t second = first + 1; second < BOARD_POSITIONS; second += 11) {
            std::vector<Vec3> path{Board(first)};
            for (uint32_t i = random() % 4; i > 0; --i) path.push_back(Board(static_cast<int32_t>(random() % BOARD_POSITIONS)));
            path.push_back(Board(second));
            map[std::to_string(first) + ":" + std::to_string(second)] = path;
        }
    }
    return map;
}

TEST(BestMoveMapText, EntriesReadAsPositionTextKeysAndMoveVectors) {
    BestMoveMap map;
    const MapFileReadResult read = ReadBestMoveMapText("0:23=1 92:278=4 528:527=0 1:0=2 24:47=3", RESOURCE, STEP, map);
    EXPECT_EQ(read.readEntries, 5u);
    EXPECT_EQ(read.skippedEntries, 0u);
    const std::map<std::string, std::string> expected = {
        {"-600,-25,-100:-550,-25,-100", "50,0,0"},  {"-400,-25,-100:0,-25,0", "0,0,0"},
        {"500,-25,1000:500,-25,950", "-50,0,0"},    {"-600,-25,-50:-600,-25,-100", "0,0,-50"},
        {"-550,-25,-50:-500,-25,-50", "0,0,50"},
    };
    EXPECT_EQ(AsTexts(map), expected);
    // Read positions lie at y = -2.5, so their texts are those of the board positions.
    EXPECT_EQ(map.count(Key(92, 278)), 1u);
    EXPECT_EQ(map.at(Key(92, 278)), Vec3(0.0f, 0.0f, 0.0f));
}

TEST(BestMoveMapText, WritesOneLineOfSortedIndexEntriesWithTheZeroMoveAsFour) {
    BestMoveMap map;
    map[Key(92, 278)] = Vec3(0.0f, 0.0f, 0.0f);
    map[Key(0, 23)] = Move(1);
    map[Key(528, 527)] = Move(0);
    // Sorted by the in-memory keys: "-400,..." < "-600,..." < "500,...".
    EXPECT_EQ(FormatBestMoveMapText(map, RESOURCE, STEP), "92:278=4 0:23=1 528:527=0");
}

TEST(BestMoveMapText, WriteThenReadGivesTheSameKeysAndMovesInByteOrder) {
    const BestMoveMap written = WideBestMoveMap();
    const std::string text = FormatBestMoveMapText(written, RESOURCE, STEP);
    EXPECT_EQ(text, ReferenceBestMoveText(written));
    BestMoveMap read;
    const MapFileReadResult result = ReadBestMoveMapText(text, RESOURCE, STEP, read);
    EXPECT_EQ(result.readEntries, written.size());
    EXPECT_EQ(result.skippedEntries, 0u);
    EXPECT_EQ(AsTexts(read), AsTexts(written));
}

TEST(PathMapText, EntriesReadAsBoardPositionsAtTheBoardHeight) {
    PathMap map;
    const MapFileReadResult read = ReadPathMapText("0:23=0,23 92:95=92,93,94,95", "path_map_level1", map);
    EXPECT_EQ(read.readEntries, 2u);
    const std::map<std::string, std::vector<std::string>> expected = {
        {"0:23", {"-600,-25,-100", "-550,-25,-100"}},
        {"92:95", {"-400,-25,-100", "-400,-25,-50", "-400,-25,0", "-400,-25,50"}},
    };
    EXPECT_EQ(AsTexts(map), expected);
    for (const Vec3& position : map.at("92:95")) EXPECT_EQ(position.y, Constants::MIN_Y);
}

TEST(PathMapText, WriteThenReadGivesTheSamePathsInByteOrder) {
    const PathMap written = WidePathMap();
    const std::string text = FormatPathMapText(written, "path_map_level1", STEP);
    EXPECT_EQ(text, ReferencePathText(written));
    PathMap read;
    const MapFileReadResult result = ReadPathMapText(text, "path_map_level1", read);
    EXPECT_EQ(result.readEntries, written.size());
    EXPECT_EQ(result.skippedEntries, 0u);
    EXPECT_EQ(AsTexts(read), AsTexts(written));
}

TEST(MapText, EmptyMapsWriteEmptyTextsAndEmptyTextsReadAsEmptyMaps) {
    ScopedLogCapture log;
    EXPECT_EQ(FormatBestMoveMapText({}, RESOURCE, STEP), "");
    EXPECT_EQ(FormatPathMapText({}, "path_map_level1", STEP), "");
    BestMoveMap bestMoves;
    PathMap paths;
    EXPECT_EQ(ReadBestMoveMapText("", RESOURCE, STEP, bestMoves).readEntries, 0u);
    EXPECT_EQ(ReadPathMapText("", "path_map_level1", paths).readEntries, 0u);
    EXPECT_TRUE(bestMoves.empty());
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(log.Lines().empty());
}

struct MalformedCase {
    const char* what;
    std::string text;
    std::map<std::string, std::string> kept;  // key -> move text, or path as indices
    size_t skipped = 0;
};

void ExpectOneLogLineFor(const ScopedLogCapture& log, const MalformedCase& c, const std::string& resource) {
    if (c.skipped == 0) {
        EXPECT_TRUE(log.Lines().empty()) << c.what;
        return;
    }
    ASSERT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_NE(log.Lines()[0].find(resource), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("skipped " + std::to_string(c.skipped) + " "), std::string::npos) << log.Lines()[0];
}

TEST(BestMoveMapText, MalformedEntriesAreSkippedCountedAndLoggedOnce) {
    const std::string first = Key(0, 23);
    const std::string second = Key(24, 25);
    const std::vector<MalformedCase> cases = {
        {"doubled blank", "0:23=1  24:25=2", {{first, "50,0,0"}, {second, "0,0,-50"}}, 1},
        {"leading and trailing blanks", " 0:23=1 ", {{first, "50,0,0"}}, 2},
        {"only blanks", "   ", {}, 4},
        {"missing =", "0:23 24:25=2", {{second, "0,0,-50"}}, 1},
        {"missing :", "023=1 24:25=2", {{second, "0,0,-50"}}, 1},
        {"empty parts", ":23=1 0:=1 0:23= =", {}, 4},
        {"not numbers", "a:23=1 0:2x=1 0:23=x 0:23=1.0 +0:23=1 0:23=0x1", {}, 6},
        {"negative numbers", "-1:23=1 0:-23=1 0:23=-1", {}, 3},
        {"index outside the board", "529:0=1 0:529=1 528:0=1", {{Key(528, 0), "50,0,0"}}, 2},
        {"move index outside 0..4", "0:23=5 0:23=9 24:25=4", {{second, "0,0,0"}}, 2},
        {"numbers that overflow", "4294967297:0=1 0:99999999999999999999=1 0:23=18446744073709551617", {}, 3},
        {"extra separators", "0:23=1=2 0:23:24=1 0:23=1,2", {}, 3},
        {"line end inside", "0:23=1\n24:25=2", {}, 1},
        {"final line end", "0:23=1\r\n", {{first, "50,0,0"}}, 0},
        {"repeated key, last wins", "0:23=1 0:23=2", {{first, "0,0,-50"}}, 0},
        {"leading zeros are numbers", "000:023=01", {{first, "50,0,0"}}, 0},
    };
    for (const MalformedCase& c : cases) {
        ScopedLogCapture log;
        BestMoveMap map;
        const MapFileReadResult read = ReadBestMoveMapText(c.text, RESOURCE, STEP, map);
        EXPECT_EQ(read.skippedEntries, c.skipped) << c.what;
        EXPECT_EQ(AsTexts(map), c.kept) << c.what;
        ExpectOneLogLineFor(log, c, RESOURCE);
    }
}

std::map<std::string, std::string> AsIndexTexts(const PathMap& map) {
    std::map<std::string, std::string> texts;
    for (const auto& [key, path] : map) {
        std::string indices;
        for (const Vec3& position : path) {
            if (!indices.empty()) indices += ",";
            indices += std::to_string(Utils::GetPositionIndex(position, STEP));
        }
        texts[key] = indices;
    }
    return texts;
}

TEST(PathMapText, MalformedEntriesAreSkippedCountedAndLoggedOnce) {
    const std::vector<MalformedCase> cases = {
        {"doubled blank", "0:23=0,23  24:25=24,25", {{"0:23", "0,23"}, {"24:25", "24,25"}}, 1},
        {"empty path", "0:23= 24:25=,", {}, 2},
        {"empty parts of a path are passed over", "0:23=,0,,23,", {{"0:23", "0,23"}}, 0},
        {"missing =", "0:23 24:25=24,25", {{"24:25", "24,25"}}, 1},
        {"missing :", "023=0,23", {}, 1},
        {"not numbers", "0:23=0,x 0:2x=0,23 a:b=0", {}, 3},
        {"negative numbers", "0:23=0,-23 -1:23=0", {}, 2},
        {"index outside the board", "0:23=0,529 0:529=0,529 0:528=0,528", {{"0:528", "0,528"}}, 2},
        {"numbers that overflow", "0:23=0,99999999999999999999 4294967296:1=1", {}, 2},
        {"extra =", "0:23=0=23", {}, 1},
        {"plain key form", "007:023=7,23", {{"7:23", "7,23"}}, 0},
        {"final line end", "0:23=0,23\n", {{"0:23", "0,23"}}, 0},
    };
    for (const MalformedCase& c : cases) {
        ScopedLogCapture log;
        PathMap map;
        const MapFileReadResult read = ReadPathMapText(c.text, "path_map_level2", map);
        EXPECT_EQ(read.skippedEntries, c.skipped) << c.what;
        EXPECT_EQ(AsIndexTexts(map), c.kept) << c.what;
        ExpectOneLogLineFor(log, c, "path_map_level2");
    }
}

TEST(MapText, VeryLargeMalformedInputIsReadThroughWithOneLogLine) {
    ScopedLogCapture log;
    BestMoveMap bestMoves;
    std::string repeated;
    for (int i = 0; i < 300000; ++i) repeated += "0:23=1 junk ";
    repeated += std::string(2'000'000, ' ') + std::string(2'000'000, '9') + "=1";
    const MapFileReadResult read = ReadBestMoveMapText(repeated, RESOURCE, STEP, bestMoves);
    EXPECT_EQ(read.readEntries, 300000u);
    EXPECT_EQ(read.skippedEntries, 300000u + 2'000'000u + 1u);
    EXPECT_EQ(bestMoves.size(), 1u);

    PathMap paths;
    const std::string longPath = "0:23=" + std::string(3'000'000, ',') + "0,23";
    EXPECT_EQ(ReadPathMapText(longPath, "path_map_level1", paths).readEntries, 1u);
    EXPECT_EQ(AsIndexTexts(paths).at("0:23"), "0,23");
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(MapText, EntriesThatAreNotBoardPositionsAreLeftOutOfTheFileAndLoggedOnce) {
    BestMoveMap bestMoves;
    bestMoves[Key(0, 23)] = Move(1);
    bestMoves["no colon"] = Move(1);
    bestMoves["0,-25,0:5,-25,0"] = Move(1);                   // x = 0.5 is no board position
    bestMoves["0,-20,0:0,-25,0"] = Move(1);                   // nor is y = -2
    bestMoves["-650,-25,0:0,-25,0"] = Move(1);                // off the board
    bestMoves[Key(1, 2)] = Vec3(1.0f, 0.0f, 0.0f);            // not a grid move
    {
        ScopedLogCapture log;
        EXPECT_EQ(FormatBestMoveMapText(bestMoves, RESOURCE, STEP), "0:23=1");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("left out 5 "), std::string::npos) << log.Lines()[0];
    }
    PathMap paths;
    paths["0:23"] = {Board(0), Board(23)};
    paths["a:b"] = {Board(0)};
    paths["007:23"] = {Board(7), Board(23)};
    paths["0:1"] = {};
    paths["0:2"] = {Board(0), Vec3(-58.0f, -2.5f, -10.0f)};   // between grid positions
    paths["0:3"] = {Board(0), Vec3(-60.0f, -2.5f, 105.0f)};   // beyond the back edge
    ScopedLogCapture log;
    EXPECT_EQ(FormatPathMapText(paths, "path_map_level1", STEP), "0:23=0,23");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("left out 5 "), std::string::npos) << log.Lines()[0];
}

}  // namespace
}  // namespace cornered
