// The text forms of the best-move and path map files: what is written, what is read back,
// and which texts are damage: not in the format, or not agreeing with the board.
#include "escaper/map_file_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/constants.h"
#include "board/utils.h"
#include "platform/crc32.h"
#include "platform/log.h"

namespace cornered {
namespace {

// The grid step is 5 units. Index 0 lies at x = -60, z = -10, index 1 is one step further in z and
// index 23 one step further in x. Position texts count in tenths, so x = -55 shows up as -550 in
// the expected keys.
constexpr int32_t STEP = Constants::RESOLUTION_FACTOR;
// 23 x lines of 23 positions, so the last index is 528, at x = 50, z = 100, and 529 is the first
// index the readers have to refuse.
constexpr int32_t BOARD_POSITIONS = 529;
// Positions on one x line: index = x line * 23 + z line.
constexpr int32_t LINE = 23;
constexpr const char* RESOURCE = "best_move_map_level3";

// Index 278 is 12 * 23 + 2, which gives x = -60 + 12 * 5 = 0 and z = -10 + 2 * 5 = 0.
Vec3 Board(int32_t index) { return Utils::GetVectorFromPositionIndex(index, STEP); }

// Every board position free but the blocked ones.
MapBoard BoardWithout(const std::set<int32_t>& blocked, float closenessDistance = 5.0f) {
    MapBoard board;
    board.closenessDistance = closenessDistance;
    // Free positions are added in rising index order, with a gap at each blocked one.
    for (int32_t index = 0; index < BOARD_POSITIONS; ++index) {
        if (!blocked.count(index)) board.freePositions.push_back(Board(index));
    }
    return board;
}

const MapBoard& OpenBoard() {
    // Built on the first call and then shared by the tests, so it stays const: a change made by
    // one test would reach the others.
    static const MapBoard board = BoardWithout({});
    return board;
}

// The move of that index from the position stays on the board (move 4 stands still).
bool StaysOnTheBoard(int32_t index, int32_t move) {
    // Moves 0 and 1 change the index by -23 and +23 (along x), moves 2 and 3 by -1 and +1 (along
    // z). The z moves need the remainder: from index 22, at z = 100, adding 1 gives 23, which is a
    // valid index but lies at the start of the next x line.
    switch (move) {
        case 0:
            return index >= LINE;
        case 1:
            return index < BOARD_POSITIONS - LINE;
        case 2:
            return index % LINE != 0;
        case 3:
            return index % LINE != LINE - 1;
        default:
            return true;
    }
}

// A shortest grid walk from one position to another, along x first or along z first.
std::vector<Vec3> Walk(int32_t from, int32_t to, bool alongXFirst) {
    // Both lambdas capture these by reference, so the second one goes on from where the first
    // stopped. Walk(0, 24, true) gives 0, 23, 24 and Walk(0, 24, false) gives 0, 1, 24. With equal
    // ends the path would hold a single position, which the path reader refuses.
    int32_t line = from / LINE;
    int32_t place = from % LINE;
    std::vector<Vec3> path{Board(from)};
    // The assignment inside the index moves line one step towards the target before the position
    // is made, so the start, already in the path, is not added twice.
    auto walkLine = [&] {
        while (line != to / LINE) path.push_back(Board((line += line < to / LINE ? 1 : -1) * LINE + place));
    };
    auto walkPlace = [&] {
        while (place != to % LINE) path.push_back(Board(line * LINE + (place += place < to % LINE ? 1 : -1)));
    };
    if (alongXFirst) {
        walkLine();
        walkPlace();
    } else {
        walkPlace();
        walkLine();
    }
    return path;
}

// The chaser comes first; swapping the two gives a different, equally well-formed key.
std::string Key(int32_t chaser, int32_t escaper) {
    return Utils::GetString(Board(chaser)) + ":" + Utils::GetString(Board(escaper));
}

// Goes through the text form of the move: index 1 is "50,0,0" in tenths, hence the vector (5, 0,
// 0), one grid step.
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
        // The entry in texts is created by the first position added, so a key with an empty path
        // does not appear in the result.
        for (const Vec3& position : path) texts[key].push_back(Utils::GetString(position));
    }
    return texts;
}

// The file a best-move map should give, made the slow and obvious way: every key sorted with
// std::string's <, every position turned into its index through Utils.
std::string ReferenceBestMoveText(const BestMoveMap& map) {
    // The keys are sorted here explicitly, so the expected text does not depend on the order in
    // which the map is iterated.
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    std::string text;
    for (const std::string& key : keys) {
        const size_t colon = key.find(':');
        // The blank goes before each entry but the first. One after the last entry would read back
        // as an additional, empty entry, which is damage.
        if (!text.empty()) text += " ";
        // The entries are ordered by the position texts but written as indices, so the indices in
        // the file do not rise steadily. Each key must hold a colon, as those made by Key() do.
        text += std::to_string(Utils::GetPositionIndex(Utils::GetVector3(key.substr(0, colon)), STEP)) + ":" +
                std::to_string(Utils::GetPositionIndex(Utils::GetVector3(key.substr(colon + 1)), STEP)) + "=" +
                std::to_string(Utils::GetMoveIndex(Utils::GetString(map.at(key))));
    }
    return text;
}

std::string ReferencePathText(const PathMap& map) {
    // Path keys already consist of indices and are sorted as text, not as numbers. A digit is a
    // smaller byte than ':', so "30:31" comes before "3:4".
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    std::string text;
    for (const std::string& key : keys) {
        std::string path;
        // Only the path is converted to indices; the key is copied as it stands.
        for (const Vec3& position : map.at(key)) {
            if (!path.empty()) path += ",";
            path += std::to_string(Utils::GetPositionIndex(position, STEP));
        }
        if (!text.empty()) text += " ";
        text += key + "=" + path;
    }
    return text;
}

// Every chaser position of the board against a spread of escaper positions, all five moves
// (standing where a move would leave the board); the texts of z = 10 and z = 100 ("...,100"
// and "...,1000") make keys of which one starts with the other's chaser text, the case where
// byte order differs from a field-wise order.
BestMoveMap WideBestMoveMap() {
    BestMoveMap map;
    // The fixed seed and the plain remainder, instead of a library distribution, give the same
    // moves in each run and on each platform.
    std::mt19937 random(11);
    for (int32_t chaser = 0; chaser < BOARD_POSITIONS; ++chaser) {
        // Escapers start at chaser % 7 and go up in sevens, so chaser 8 meets 1, 8, 15 and so on.
        // This gives 75 or 76 escapers per chaser instead of 529, yet neighbouring chasers meet
        // different ones.
        for (int32_t escaper = chaser % 7; escaper < BOARD_POSITIONS; escaper += 7) {
            const auto move = static_cast<int32_t>(random() % 5);
            // A move that leaves the board would make the whole text damage when it is read back,
            // so standing still takes its place.
            map[Key(chaser, escaper)] = Move(StaysOnTheBoard(escaper, move) ? move : 4);
        }
    }
    return map;
}

PathMap WidePathMap() {
    PathMap map;
    std::mt19937 random(5);
    for (int32_t first = 0; first < BOARD_POSITIONS; first += 3) {
        // second starts above first, so no path joins a position to itself. The two strides give
        // 4328 paths, just above the 4096 that the piece-by-piece test asks for; wider strides
        // would make that test stop at its size check.
        for (int32_t second = first + 1; second < BOARD_POSITIONS; second += 11) {
            map[std::to_string(first) + ":" + std::to_string(second)] = Walk(first, second, random() % 2 == 0);
        }
    }
    return map;
}

TEST(BestMoveMapText, EntriesReadAsPositionTextKeysAndMoveVectors) {
    BestMoveMap map;
    // The entries are deliberately not in the order the writer uses, in which 92:278 would come
    // first: the reader accepts them in any order.
    const MapFileReadResult read =
        ReadBestMoveMapText("0:23=1 92:278=4 528:527=0 1:2=2 24:47=3", STEP, OpenBoard(), map);
    EXPECT_EQ(read.readEntries, 5u);
    EXPECT_EQ(read.damage, std::nullopt);
    const std::map<std::string, std::string> expected = {
        {"-600,-25,-100:-550,-25,-100", "50,0,0"}, {"-400,-25,-100:0,-25,0", "0,0,0"},
        {"500,-25,1000:500,-25,950", "-50,0,0"},   {"-600,-25,-50:-600,-25,0", "0,0,-50"},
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
    // Checked against a text made independently of the writer. The read-back below could not show
    // an error that writer and reader have in common.
    EXPECT_EQ(text, ReferenceBestMoveText(written));
    BestMoveMap read;
    const MapFileReadResult result = ReadBestMoveMapText(text, STEP, OpenBoard(), read);
    EXPECT_EQ(result.damage, std::nullopt);
    // The count matches the map's size, so no entry was lost and none was written twice.
    EXPECT_EQ(result.readEntries, written.size());
    EXPECT_EQ(AsTexts(read), AsTexts(written));
}

TEST(PathMapText, EntriesReadAsBoardPositionsAtTheBoardHeight) {
    PathMap map;
    const MapFileReadResult read = ReadPathMapText("0:23=0,23 92:95=92,93,94,95", OpenBoard(), map);
    EXPECT_EQ(read.readEntries, 2u);
    EXPECT_EQ(read.damage, std::nullopt);
    const std::map<std::string, std::vector<std::string>> expected = {
        {"0:23", {"-600,-25,-100", "-550,-25,-100"}},
        {"92:95", {"-400,-25,-100", "-400,-25,-50", "-400,-25,0", "-400,-25,50"}},
    };
    EXPECT_EQ(AsTexts(map), expected);
    // Compared as a float and not by text, so the height has to be exact and not just equal after
    // rounding to tenths.
    for (const Vec3& position : map.at("92:95")) EXPECT_EQ(position.y, Constants::MIN_Y);
}

TEST(PathMapText, WriteThenReadGivesTheSamePathsInByteOrder) {
    const PathMap written = WidePathMap();
    const std::string text = FormatPathMapText(written, "path_map_level1", STEP);
    EXPECT_EQ(text, ReferencePathText(written));
    PathMap read;
    const MapFileReadResult result = ReadPathMapText(text, OpenBoard(), read);
    EXPECT_EQ(result.damage, std::nullopt);
    EXPECT_EQ(result.readEntries, written.size());
    EXPECT_EQ(AsTexts(read), AsTexts(written));
}

// A loader spreads the text over frames: piece by piece it is the same text, with the entries
// and the CRC-32 of its check file, and a map of a few thousand paths takes several pieces for
// its paths as well as for its sorted rows.
TEST(PathMapText, WrittenPieceByPieceTheTextIsTheSame) {
    const PathMap written = WidePathMap();
    // The checks on the number of pieces below mean something only for a map this large, so the
    // test stops here if the path generator is made smaller.
    ASSERT_GT(written.size(), 4096u);
    PathMapTextWriter writer(written, "path_map_level1", STEP);
    size_t pieces = 0;
    // Each WritePiece() call must count as exactly one piece, and the total given by Pieces() must
    // be reached just when IsComplete() turns true. A caller can therefore show progress as
    // PiecesDone() out of Pieces().
    while (!writer.IsComplete()) {
        writer.WritePiece();
        ++pieces;
        EXPECT_EQ(writer.PiecesDone(), pieces);
    }
    EXPECT_EQ(pieces, writer.Pieces());
    EXPECT_GT(pieces, 2u);
    const std::string text = writer.Finish();
    EXPECT_EQ(text, ReferencePathText(written));
    // The entry count and the checksum are read after Finish() and must describe the very text it
    // returned, since they go into the check file.
    EXPECT_EQ(writer.Entries(), written.size());
    EXPECT_EQ(writer.TextCrc32(), Crc32(text));

    PathMapTextWriter empty(PathMap(), "path_map_level1", STEP);
    // Finish() is called here without any WritePiece() before it; for an empty map that still
    // gives the complete, empty text.
    EXPECT_EQ(empty.Finish(), "");
    EXPECT_EQ(empty.Entries(), 0u);
    EXPECT_EQ(empty.TextCrc32(), Crc32(""));
}

TEST(MapText, EmptyMapsWriteEmptyTextsWhichReadAsEmptyMaps) {
    ScopedLogCapture log;
    EXPECT_EQ(FormatBestMoveMapText({}, RESOURCE, STEP), "");
    EXPECT_EQ(FormatPathMapText({}, "path_map_level1", STEP), "");
    BestMoveMap bestMoves;
    PathMap paths;
    // For the readers an empty text is a whole map without entries. The rule that an empty file
    // without a check file is damaged belongs to the escaper's loading, not to these functions.
    EXPECT_EQ(ReadBestMoveMapText("", STEP, OpenBoard(), bestMoves).damage, std::nullopt);
    EXPECT_EQ(ReadPathMapText("", OpenBoard(), paths).damage, std::nullopt);
    EXPECT_TRUE(bestMoves.empty());
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(log.Lines().empty());
}

// A text and what a reader makes of it: damage (the reason contains `damage`, the map stays
// empty) or, for an empty `damage`, a whole file whose map is `kept`.
struct TextCase {
    const char* what;
    std::string text;
    // Searched for inside the reported reason, so a case may give just the part that matters to
    // it.
    std::string damage;
    std::map<std::string, std::string> kept;  // key -> move text, or path as indices
};

// Entries that do not read, whatever the board: each is damage, as the first entry of a text
// or after a readable one.
const std::vector<std::string> UNREADABLE_BEST_MOVE_ENTRIES = {
    "",
    "0:23",
    "023=1",
    ":23=1",
    "0:=1",
    "0:23=",
    "=",
    "a:23=1",
    "0:2x=1",
    "0:23=x",
    "0:23=1.0",
    "+0:23=1",
    "0:23=0x1",
    "-1:23=1",
    "0:-23=1",
    "0:23=-1",
    "529:0=1",
    "0:529=1",
    "0:23=5",
    "0:23=9",
    "4294967297:0=1",
    "0:99999999999999999999=1",
    "0:23=18446744073709551617",
    "0:23=1=2",
    "0:23:24=1",
    "0:23=1,2",
    "0:23=1\n24:25=2",
    "end=1",
    "end=",
    "END=1",
};

// A path without a single index, as in "0:23=" or "0:23=,", cannot be read, although empty parts
// between indices are passed over elsewhere. An index off the board, such as 529, also counts as
// unreadable and not as a position that is not free. 4294967296 is 2^32 and would turn into 0 if
// it were cut to 32 bits.
const std::vector<std::string> UNREADABLE_PATH_ENTRIES = {
    "",
    "0:23",
    "023=0,23",
    "0:23=",
    "0:23=,",
    "0:23=0,x",
    "0:2x=0,23",
    "a:b=0",
    "0:23=0,-23",
    "-1:23=0",
    "0:23=0,529",
    "0:529=0,529",
    "0:23=0,99999999999999999999",
    "4294967296:1=1",
    "0:23=0=23",
    "0:23=0;23",
    "end=1",
    "end=",
};

// The readers' board for the tables: position 50 (-50, -2.5, 10) is blocked.
constexpr int32_t BLOCKED = 50;

// Takes the map already turned into texts, so one check serves both readers. The log must have
// been capturing while the reader ran.
void ExpectRead(const TextCase& c, const MapFileReadResult& read, const std::map<std::string, std::string>& map,
                const ScopedLogCapture& log) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.text);
    EXPECT_TRUE(log.Lines().empty()) << "readers log nothing";
    if (c.damage.empty()) {
        EXPECT_EQ(read.damage, std::nullopt);
        EXPECT_EQ(map, c.kept);
        return;
    }
    // A failed ASSERT leaves only this function, so the caller's loop goes on with the next case.
    // It also guards the dereference of damage below.
    ASSERT_TRUE(read.damage.has_value());
    EXPECT_NE(read.damage->find(c.damage), std::string::npos) << *read.damage;
    // Damage discards the entries read before it as well: after "0:23=1 24:2" not even the good
    // first entry stays, and the count goes back to 0.
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(read.readEntries, 0u);
}

TEST(BestMoveMapText, OnlyTextsOfTheFormatAndTheBoardAreRead) {
    const std::string first = Key(0, 23);
    // The board cases turn on index arithmetic around blocked position 50. Move 3 from 49 leads to
    // 50 and is refused, while move 0 from 49 leads to 26 and move 3 from 51 to 52, both free.
    // Move 3 from 22 would give 23, which is free but on the next x line, so it is refused too. A
    // line end is accepted at the very end of a text only; inside an entry it makes the entry
    // unreadable.
    std::vector<TextCase> cases = {
        {"empty: the empty map", "", "", {}},
        {"only a line end", "\r\n", "", {}},
        {"cut inside an entry", "0:23=1 24:2", "entry 2 \"24:2\" cannot be read", {}},
        {"a final blank", "0:23=1 24:25=2 ", "entry 3 \"\" cannot be read", {}},
        {"a leading blank", " 0:23=1", "entry 1 \"\" cannot be read", {}},
        {"a doubled blank", "0:23=1  24:25=2", "entry 2 \"\" cannot be read", {}},
        {"the end entry files once had", "0:23=1 end=1", "entry 2 \"end=1\" cannot be read", {}},
        {"a key given twice keeps its last move",
         "0:23=1 24:25=2 0:23=3",
         "",
         {{first, "0,0,50"}, {Key(24, 25), "0,0,-50"}}},
        {"a chaser on a blocked position", "50:23=1", "entry 1 \"50:23=1\" is not a move between free", {}},
        {"an escaper on a blocked position", "23:50=4", "is not a move between free positions", {}},
        {"a move onto a blocked position", "0:23=1 23:49=3", "entry 2 \"23:49=3\" is not a move", {}},
        {"a move off the board to -z", "23:0=2", "is not a move between free positions", {}},
        {"a move off the board to -x", "23:0=0", "is not a move between free positions", {}},
        {"a move past z = 100, not onto the next x line", "0:22=3", "is not a move between free", {}},
        {"a final line end", "0:23=1\r\n", "", {{first, "50,0,0"}}},
        {"leading zeros", "000:023=01", "", {{first, "50,0,0"}}},
        {"moves next to a blocked position",
         "23:49=0 23:51=3",
         "",
         {{Key(23, 49), "-50,0,0"}, {Key(23, 51), "0,0,50"}}},
    };
    // Some of these entries would read well if a number wrapped: 4294967297 is 2^32 + 1 and
    // 18446744073709551617 is 2^64 + 1, both of which would become 1. The empty entry turns into a
    // leading blank in the first text and a final blank in the second.
    for (const std::string& entry : UNREADABLE_BEST_MOVE_ENTRIES) {
        cases.push_back({"unreadable first entry", entry + " 24:25=2", "entry 1 ", {}});
        cases.push_back({"unreadable later entry", "0:23=1 " + entry, "entry 2 ", {}});
    }
    const MapBoard board = BoardWithout({BLOCKED});
    for (const TextCase& c : cases) {
        // A fresh capture and a fresh map for each case, so that nothing left by one case can pass
        // or fail the next.
        ScopedLogCapture log;
        BestMoveMap map;
        const MapFileReadResult read = ReadBestMoveMapText(c.text, STEP, board, map);
        ExpectRead(c, read, AsTexts(map), log);
    }
}

// Gives paths in the notation of the file, which keeps the expected values in the table short.
// Here a key with an empty path does appear, with an empty text.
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

TEST(PathMapText, OnlyTextsOfTheFormatAndTheBoardAreRead) {
    constexpr const char* OFF_KEY = "has a path that does not run between the positions of its key";
    // The ends of a path are checked against its key before its steps: "1:70=1,24,4" also has a
    // bad step from 24 to 4, but the reason names the key. Consecutive indices are not enough for
    // a step, as 22 to 23 goes from z = 100 to z = -10 on the next x line. The walk 27, 50, 73
    // runs straight through the blocked position, while 27, 28, 51, 74, 73 passes it one z step to
    // the side. A key with leading zeros is stored in plain form, so "007:030" becomes "7:30".
    std::vector<TextCase> cases = {
        {"empty: the empty map", "", "", {}},
        {"cut in the middle of a path", "0:23=0,23 1:70=1,24,47", "entry 2 \"1:70=1,24,47\" has a path that", {}},
        {"cut inside an index", "0:23=0,23 1:70=1,24,4", OFF_KEY, {}},
        {"cut after a ,", "0:23=0,23 1:70=1,24,", OFF_KEY, {}},
        {"a final blank", "0:23=0,23 ", "entry 2 \"\" cannot be read", {}},
        {"the end entry files once had", "0:23=0,23 end=1", "entry 2 \"end=1\" cannot be read", {}},
        {"a key given twice keeps its last path", "0:47=0,23,46,47 0:47=0,1,24,47", "", {{"0:47", "0,1,24,47"}}},
        {"a path from another first position", "0:24=1,24", OFF_KEY, {}},
        {"a path to another last position", "0:24=0,23", OFF_KEY, {}},
        {"a path the other way round", "23:0=0,23", OFF_KEY, {}},
        {"a path of one position", "0:23=0", OFF_KEY, {}},
        {"a path from a position to itself", "0:0=0,1,0", OFF_KEY, {}},
        {"a step over a line", "0:46=0,46", "has a path with a step that is not one move", {}},
        {"a diagonal step", "0:24=0,24", "has a path with a step that is not one move", {}},
        {"a step past z = 100 onto the next x line", "21:24=21,22,23,24", "a step that is not one move", {}},
        {"a position given twice", "0:23=0,0,23", "has a path with a step that is not one move", {}},
        {"a path over a blocked position", "27:73=27,50,73", "has a path over a position that is not free", {}},
        {"a path to a blocked position", "49:50=49,50", "has a path over a position that is not free", {}},
        {"empty parts of a path are passed over", "0:23=,0,,23,", "", {{"0:23", "0,23"}}},
        {"plain key form", "007:030=7,30", "", {{"7:30", "7,30"}}},
        {"a final line end", "0:23=0,23\n", "", {{"0:23", "0,23"}}},
        {"a path round a blocked position", "27:73=27,28,51,74,73", "", {{"27:73", "27,28,51,74,73"}}},
    };
    // The entry beside the bad one is readable, so the entry number in the reason shows which of
    // the two was refused.
    for (const std::string& entry : UNREADABLE_PATH_ENTRIES) {
        cases.push_back({"unreadable first entry", entry + " 1:24=1,24", "entry 1 ", {}});
        cases.push_back({"unreadable later entry", "0:23=0,23 " + entry, "entry 2 ", {}});
    }
    const MapBoard board = BoardWithout({BLOCKED});
    for (const TextCase& c : cases) {
        ScopedLogCapture log;
        PathMap map;
        const MapFileReadResult read = ReadPathMapText(c.text, board, map);
        ExpectRead(c, read, AsIndexTexts(map), log);
    }
}

// With a closeness beyond the grid step the path search stops next to its target, so the
// path ends there.
TEST(PathMapText, APathEndsWithinTheClosenessOfItsTarget) {
    struct Case {
        float closeness;
        bool whole;
    };
    // The path stops at 23, one step of 5 units short of its target 46. A closeness of 7.5 covers
    // that gap and 4 does not; 5 does not either, because the distance has to be below the
    // closeness and not equal to it.
    for (const Case c : {Case{5.0f, false}, Case{7.5f, true}, Case{4.0f, false}}) {
        PathMap map;
        const MapFileReadResult read = ReadPathMapText("0:46=0,23", BoardWithout({}, c.closeness), map);
        EXPECT_EQ(!read.damage, c.whole) << c.closeness;
        EXPECT_EQ(map.size(), c.whole ? 1u : 0u) << c.closeness;
    }
}

TEST(MapText, VeryLargeDamagedInputIsRefusedWithoutOverflowOrHang) {
    struct Case {
        const char* what;
        std::string text;
        std::string damage;
    };
    std::string repeated;
    // The same good entry each time: a repeated key is allowed, so only the junk behind the 300000
    // entries is damage. Each copy ends in a blank, which makes the junk entry 300001.
    for (int i = 0; i < 300000; ++i) repeated += "0:23=1 ";
    const std::vector<Case> cases = {
        {"many entries, then junk", repeated + "junk", "entry 300001 \"junk\" cannot be read"},
        {"many blanks", std::string(2'000'000, ' ') + "0:23=1", "entry 1 \"\" cannot be read"},
        {"a huge number", std::string(2'000'000, '9') + "=1",
         "entry 1 \"9999999999999999999999999999999999999999...\" cannot be read"},
        {"a huge move", "0:23=" + std::string(2'000'000, '9'), "entry 1 "},
    };
    for (const Case& c : cases) {
        BestMoveMap bestMoves;
        const MapFileReadResult read = ReadBestMoveMapText(c.text, STEP, OpenBoard(), bestMoves);
        ASSERT_TRUE(read.damage.has_value()) << c.what;
        EXPECT_NE(read.damage->find(c.damage), std::string::npos) << *read.damage;
        // The reason quotes just the start of a long entry, so a file of millions of bytes cannot
        // fill the log.
        EXPECT_LT(read.damage->size(), 200u) << c.what;
        EXPECT_TRUE(bestMoves.empty()) << c.what;
    }
    PathMap paths;
    // Three million empty parts are passed over, and what remains is the ordinary path 0, 23.
    const std::string longPath = "0:23=" + std::string(3'000'000, ',') + "0,23";
    EXPECT_EQ(ReadPathMapText(longPath, OpenBoard(), paths).readEntries, 1u);
    EXPECT_EQ(AsIndexTexts(paths).at("0:23"), "0,23");
    PathMap longDamage;
    // The first index is 0 written with three million further zeros. It is damage although its
    // value is 0, unlike the few leading zeros in "000:023=01".
    const std::string longSteps = "0:23=0" + std::string(3'000'000, '0') + ",23";
    EXPECT_TRUE(ReadPathMapText(longSteps, OpenBoard(), longDamage).damage.has_value());
}

TEST(MapText, EntriesThatAreNotBoardPositionsAreLeftOutOfTheFileAndLoggedOnce) {
    // One good entry and five bad ones, each bad in its own way. The writer drops the bad ones,
    // keeps the good one and reports the number dropped in a single line, not one line per entry.
    BestMoveMap bestMoves;
    bestMoves[Key(0, 23)] = Move(1);
    bestMoves["no colon"] = Move(1);
    bestMoves["0,-25,0:5,-25,0"] = Move(1);         // x = 0.5 is no board position
    bestMoves["0,-20,0:0,-25,0"] = Move(1);         // nor is y = -2
    bestMoves["-650,-25,0:0,-25,0"] = Move(1);      // off the board
    bestMoves[Key(1, 2)] = Vec3(1.0f, 0.0f, 0.0f);  // not a grid move
    {
        ScopedLogCapture log;
        EXPECT_EQ(FormatBestMoveMapText(bestMoves, RESOURCE, STEP), "0:23=1");
        // An ASSERT, because the next line takes the first logged line and there must be one.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("left out 5 "), std::string::npos) << log.Lines()[0];
    }
    PathMap paths;
    paths["0:23"] = {Board(0), Board(23)};
    paths["a:b"] = {Board(0)};
    // The writer leaves this key out, whereas the reader accepts "007:030" and stores it as
    // "7:30".
    paths["007:23"] = {Board(7), Board(23)};
    paths["0:1"] = {};
    paths["0:2"] = {Board(0), Vec3(-58.0f, -2.5f, -10.0f)};  // between grid positions
    paths["0:3"] = {Board(0), Vec3(-60.0f, -2.5f, 105.0f)};  // beyond the back edge
    // The capture above ended with its block, so this one counts only the line logged for the
    // paths.
    ScopedLogCapture log;
    EXPECT_EQ(FormatPathMapText(paths, "path_map_level1", STEP), "0:23=0,23");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("left out 5 "), std::string::npos) << log.Lines()[0];
}

}  // namespace
}  // namespace cornered
