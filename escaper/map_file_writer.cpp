// Writing the best-move and path maps as file text, sorted by key.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "escaper/map_file_board.h"
#include "escaper/map_file_format.h"
#include "platform/crc32.h"
#include "platform/log.h"

namespace cornered {
namespace {

using namespace map_file;

// Keys "<a>:<b>" joined from two texts of one table, in the order std::string's < gives them:
// by "<a>:" first (no such text is a prefix of another, since ":" ends it and appears in no
// text), then by "<b>" alone. Writing the cells of a dense pair table in this order gives the
// sorted file without sorting the keys themselves.
class KeyOrder {
public:
    explicit KeyOrder(const std::vector<std::string>& texts) {
        std::vector<std::string> withColon;
        withColon.reserve(texts.size());
        for (const std::string& text : texts) withColon.push_back(text + KEY_SEPARATOR);
        first = SortedIndices(withColon);
        second = SortedIndices(texts);
    }

    const std::vector<int32_t>& First() const { return first; }
    const std::vector<int32_t>& Second() const { return second; }

private:
    static std::vector<int32_t> SortedIndices(const std::vector<std::string>& texts) {
        std::vector<int32_t> indices(texts.size());
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int32_t>(i);
        std::sort(indices.begin(), indices.end(),
                  [&](int32_t a, int32_t b) { return texts[static_cast<size_t>(a)] < texts[static_cast<size_t>(b)]; });
        return indices;
    }

    std::vector<int32_t> first;
    std::vector<int32_t> second;
};

// A text of entries, each written with a blank after it, of a known size, through a cursor,
// with room for the fixed-size copies; the last entry's blank is dropped.
class TextWriter {
public:
    explicit TextWriter(size_t entriesSize) : finalSize(entriesSize > 0 ? entriesSize - 1 : 0) {
        text.resize(entriesSize + TextCells::CELL);
    }

    char* Cursor() { return text.data(); }
    std::string Finish() {
        text.resize(finalSize);
        return std::move(text);
    }

private:
    size_t finalSize = 0;
    std::string text;
};

}  // namespace

std::string FormatBestMoveMapText(const BestMoveMap& map, std::string_view resourceName, int32_t resolutionFactor) {
    const BoardIndexTable board(resolutionFactor);
    const TextCells digits(board.IndexTexts());
    const MoveTable moves;
    const auto count = static_cast<size_t>(board.Count());
    constexpr int8_t NO_ENTRY = -1;
    std::vector<int8_t> moveOfPair(count * count, NO_ENTRY);
    size_t leftOut = 0;
    size_t textSize = 0;
    // Entries of one chaser position mostly follow one another: its text is read once.
    std::string_view lastChaserText;
    std::optional<int32_t> lastChaser;
    for (const auto& [key, move] : map) {
        const std::string_view keyText = key;
        const size_t colon = keyText.find(KEY_SEPARATOR);
        std::optional<int32_t> chaser;
        std::optional<int32_t> escaper;
        if (colon != std::string_view::npos) {
            const std::string_view chaserText = keyText.substr(0, colon);
            if (chaserText != lastChaserText || !lastChaser) {
                lastChaserText = chaserText;
                lastChaser = board.IndexOfText(chaserText);
            }
            chaser = lastChaser;
            escaper = board.IndexOfText(keyText.substr(colon + 1));
        }
        const auto moveIndex = moves.IndexOf(move);
        if (!chaser || !escaper || !moveIndex) {
            ++leftOut;
            continue;
        }
        int8_t& cell = moveOfPair[static_cast<size_t>(*chaser) * count + static_cast<size_t>(*escaper)];
        // ":", "=", the move and " " besides the indices
        if (cell == NO_ENTRY)
            textSize += digits.Size(static_cast<size_t>(*chaser)) + digits.Size(static_cast<size_t>(*escaper)) + 4;
        cell = static_cast<int8_t>(*moveIndex);
    }
    TextWriter text(textSize);
    char* out = text.Cursor();
    const KeyOrder order(board.PositionTexts());
    for (const int32_t chaser : order.First()) {
        const int8_t* const row = moveOfPair.data() + static_cast<size_t>(chaser) * count;
        for (const int32_t escaper : order.Second()) {
            const int8_t moveIndex = row[escaper];
            if (moveIndex == NO_ENTRY) continue;
            out = digits.Write(static_cast<size_t>(chaser), out);
            *out++ = KEY_SEPARATOR;
            out = digits.Write(static_cast<size_t>(escaper), out);
            *out++ = VALUE_SEPARATOR;
            *out++ = static_cast<char>('0' + moveIndex);
            *out++ = ENTRY_SEPARATOR;
        }
    }
    if (leftOut > 0) {
        Log("Best-move map " + std::string(resourceName) + ": left out " + std::to_string(leftOut) +
            " entries that are not board positions and moves");
    }
    return text.Finish();
}

namespace {

// Where one pair's path text stands in the buffer of all path texts.
struct PathSpan {
    uint32_t offset = 0;
    uint32_t length = 0;  // 0: no entry
};

// Every writable path of a map as text ("7,8,31"), in one buffer, found by pair.
struct PathTexts {
    std::unique_ptr<char[]> text;
    std::vector<PathSpan> ofPair;  // by first index * board count + second index
    size_t written = 0;
    size_t leftOut = 0;
    size_t fileSize = 0;  // the written entries' bytes, keys and separators included
};

constexpr int32_t NOT_ON_BOARD = -1;

// The board index of each position the map numbers, found once rather than per path.
std::vector<int32_t> BoardIndexOfEachNumber(const PathMap& map, const BoardIndexTable& board) {
    std::vector<int32_t> indexOfNumber(map.PositionCount(), NOT_ON_BOARD);
    for (size_t number = 0; number < indexOfNumber.size(); ++number) {
        const auto index = board.IndexOfPosition(map.Position(static_cast<PathMap::PositionNumber>(number)));
        if (index) indexOfNumber[number] = *index;
    }
    return indexOfNumber;
}

// A path with a key not in its plain form ("7:23", not "007:23", as the reader stores it) or
// a position off the board is left out. Answers the end of its text, `out` when left out.
char* FormatPath(const PathMap::value_type& entry, const std::vector<int32_t>& indexOfNumber,
                 const BoardIndexTable& board, const TextCells& digits, char* const out, PathTexts& texts) {
    const auto& [key, path] = entry;
    const auto count = static_cast<size_t>(board.Count());
    const auto indices = ParseKey(key, board.Count());
    const bool plain = indices && key.size() == digits.Size(static_cast<size_t>(indices->first)) + 1 +
                                                    digits.Size(static_cast<size_t>(indices->second));
    if (!plain || path.empty()) {
        ++texts.leftOut;
        return out;
    }
    char* end = out;
    const PathMap::PositionNumber* const numbers = path.Numbers();
    for (size_t i = 0; i < path.size(); ++i) {
        const int32_t index = indexOfNumber[numbers[i]];
        if (index == NOT_ON_BOARD) {
            ++texts.leftOut;
            return out;
        }
        end = digits.Write(static_cast<size_t>(index), end);
        *end++ = PATH_SEPARATOR;
    }
    --end;  // the last ","
    const auto length = static_cast<size_t>(end - out);
    ++texts.written;
    texts.fileSize += key.size() + 1 + length + 1;  // "=" and " "
    texts.ofPair[static_cast<size_t>(indices->first) * count + static_cast<size_t>(indices->second)] = {
        static_cast<uint32_t>(out - texts.text.get()), static_cast<uint32_t>(length)};
    return end;
}

// The entries of one first index in key order: "first:second=path " each.
char* WriteSortedRow(const PathTexts& texts, const BoardIndexTable& board, const TextCells& digits,
                     const KeyOrder& order, int32_t first, char* out) {
    const auto count = static_cast<size_t>(board.Count());
    const PathSpan* const row = texts.ofPair.data() + static_cast<size_t>(first) * count;
    for (const int32_t second : order.Second()) {
        const PathSpan span = row[second];
        if (span.length == 0) continue;
        out = digits.Write(static_cast<size_t>(first), out);
        *out++ = KEY_SEPARATOR;
        out = digits.Write(static_cast<size_t>(second), out);
        *out++ = VALUE_SEPARATOR;
        std::memcpy(out, texts.text.get() + span.offset, span.length);
        out += span.length;
        *out++ = ENTRY_SEPARATOR;
    }
    return out;
}

// The map's entries a piece of the path text takes: its paths turned into text, or its rows
// of sorted entries (a row is about a board's worth of entries).
constexpr size_t PATHS_A_PIECE = 4096;
constexpr size_t ROWS_A_PIECE = 8;

}  // namespace

// The paths are turned into text first, in the map's order, so that the sorted pass only
// copies text.
struct PathMapTextWriter::State {
    State(const PathMap& pathMap, std::string_view name, int32_t resolutionFactor)
        : map(pathMap),
          resourceName(name),
          board(resolutionFactor),
          digits(board.IndexTexts()),
          order(board.IndexTexts()) {
        const auto count = static_cast<size_t>(board.Count());
        size_t positions = 0;
        for (const auto& entry : map) positions += entry.second.size();
        texts.ofPair.resize(count * count);
        // At most the digits of the largest index and a "," per position.
        texts.text.reset(new char[positions * (MAX_INDEX_DIGITS + 1) + TextCells::CELL]);
        pathsOut = texts.text.get();
        indexOfNumber = BoardIndexOfEachNumber(map, board);
    }

    const PathMap& map;
    std::string resourceName;
    BoardIndexTable board;
    TextCells digits;
    KeyOrder order;
    std::vector<int32_t> indexOfNumber;
    PathTexts texts;
    char* pathsOut = nullptr;
    size_t pathsDone = 0;
    std::optional<TextWriter> text;  // made once every path is text and the file's size known
    char* entriesOut = nullptr;
    size_t rowsDone = 0;
    // The CRC-32 of the text up to `checkedTo`: all written but the last blank, which the
    // finished text may drop.
    uint32_t crc = 0;
    const char* checkedTo = nullptr;
};

PathMapTextWriter::PathMapTextWriter(const PathMap& map, std::string_view resourceName, int32_t resolutionFactor)
    : state(std::make_unique<State>(map, resourceName, resolutionFactor)) {}

PathMapTextWriter::~PathMapTextWriter() = default;

size_t PathMapTextWriter::Pieces() const {
    const size_t pathPieces = (state->map.size() + PATHS_A_PIECE - 1) / PATHS_A_PIECE;
    return pathPieces + (state->order.First().size() + ROWS_A_PIECE - 1) / ROWS_A_PIECE;
}

size_t PathMapTextWriter::PiecesDone() const {
    return (state->pathsDone + PATHS_A_PIECE - 1) / PATHS_A_PIECE + (state->rowsDone + ROWS_A_PIECE - 1) / ROWS_A_PIECE;
}

bool PathMapTextWriter::IsComplete() const { return state->rowsDone == state->order.First().size(); }

void PathMapTextWriter::WritePiece() {
    State& s = *state;
    const size_t paths = s.map.size();
    if (s.pathsDone < paths) {
        const size_t end = std::min(paths, s.pathsDone + PATHS_A_PIECE);
        const PathMap::value_type* const entries = s.map.begin();
        for (size_t i = s.pathsDone; i < end; ++i) {
            s.pathsOut = FormatPath(entries[i], s.indexOfNumber, s.board, s.digits, s.pathsOut, s.texts);
        }
        s.pathsDone = end;
        return;
    }
    if (!s.text) {
        s.text.emplace(s.texts.fileSize);
        s.entriesOut = s.text->Cursor();
        s.checkedTo = s.entriesOut;
    }
    const std::vector<int32_t>& firsts = s.order.First();
    const size_t end = std::min(firsts.size(), s.rowsDone + ROWS_A_PIECE);
    for (size_t row = s.rowsDone; row < end; ++row) {
        s.entriesOut = WriteSortedRow(s.texts, s.board, s.digits, s.order, firsts[row], s.entriesOut);
    }
    s.rowsDone = end;
    if (s.entriesOut - s.checkedTo > 1) {
        const char* const upTo = s.entriesOut - 1;
        s.crc = Crc32(std::string_view(s.checkedTo, static_cast<size_t>(upTo - s.checkedTo)), s.crc);
        s.checkedTo = upTo;
    }
}

size_t PathMapTextWriter::Entries() const { return state->texts.written; }

uint32_t PathMapTextWriter::TextCrc32() const { return state->crc; }

std::string PathMapTextWriter::Finish() {
    while (!IsComplete()) WritePiece();
    if (state->texts.leftOut > 0) {
        Log("Path map " + state->resourceName + ": left out " + std::to_string(state->texts.leftOut) +
            " entries that are not paths between board positions");
    }
    return state->text->Finish();
}

std::string FormatPathMapText(const PathMap& map, std::string_view resourceName, int32_t resolutionFactor) {
    return PathMapTextWriter(map, resourceName, resolutionFactor).Finish();
}

}  // namespace cornered
