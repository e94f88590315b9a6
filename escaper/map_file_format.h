// The text forms of the best-move map and path map resources of a board layout.
//
// Both files are one line of entries separated by single blanks, none before the first or
// after the last, with positions written as position indices, and nothing else:
//   best-move map: "<chaser index>:<escaper index>=<move index 0..4>"   e.g. 0:23=1
//   path map:      "<first index>:<last index>=<index>,<index>,..."     e.g. 0:23=0,23
// In memory the best-move map is keyed by position texts and holds move vectors; the path
// map is keyed by the index text and holds board positions. These functions translate
// between the two forms and nothing else: no files, no engine.
//
// Writers sort entries by key in plain byte order, so the same map always gives the same
// bytes; an empty map gives an empty text. Readers never throw, log nothing and stop at the
// first problem: a text is read only when every entry reads and agrees with the board the
// file was made for. Anything else (an entry that does not read, a doubled or final blank, a
// path that does not run between its key's positions) is damage: the reader answers why and
// leaves the map empty, and the caller treats the file as missing. A key given twice keeps
// its last value. A final line end (from a text editor) is allowed, and so are leading zeros
// and empty parts of a path ("0,,23"). Whether a file is whole (not cut short at an entry's
// end, no digit changed into another legal one) its check file tells (map_check_file.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "escaper/map_types.h"
#include "platform/vec3.h"

namespace cornered {

// The board a layout's map files were made for.
struct MapBoard {
    std::vector<Vec3> freePositions;
    // The path search stops nearer than this to its target, so a path ends that near its
    // key's second position (with the game's 5: at that position).
    float closenessDistance = 5.0f;
};

struct MapFileReadResult {
    size_t readEntries = 0;             // entries read into the map (a repeated key each time)
    std::optional<std::string> damage;  // why the text is no whole map file of the board
};

// Reads best-move entries into `map`, which should start empty. Positions are the board
// positions of the grid step `resolutionFactor` (y = MIN_Y), so their texts are those of the
// escaper's free positions. Both positions of an entry are free and its move stands still
// or leads to a free position.
MapFileReadResult ReadBestMoveMapText(std::string_view text, int32_t resolutionFactor, const MapBoard& board,
                                      BestMoveMap& map);

// Reads path entries into `map`, which should start empty; positions are board positions of
// the standard grid step. A path starts at its key's first position, ends at (or near, see
// MapBoard) its second, and steps one move at a time over free positions.
MapFileReadResult ReadPathMapText(std::string_view text, const MapBoard& board, PathMap& map);

// The file text of a best-move map. An entry whose key is not two board position texts of
// the grid step, or whose move is none of the five moves, cannot be written: it is left out
// and one log line gives their number.
std::string FormatBestMoveMapText(const BestMoveMap& map, std::string_view resourceName, int32_t resolutionFactor);

// The file text of a path map. An entry whose key is not two board position indices, or
// whose path holds a point that is not a board position of the grid step, is left out and
// counted in one log line.
std::string FormatPathMapText(const PathMap& map, std::string_view resourceName, int32_t resolutionFactor);

// FormatPathMapText in pieces, for a caller that spreads the work over frames: the same text
// however it is split. The map must not change while the writer is alive.
class PathMapTextWriter {
public:
    PathMapTextWriter(const PathMap& map, std::string_view resourceName, int32_t resolutionFactor);
    PathMapTextWriter(const PathMapTextWriter&) = delete;
    PathMapTextWriter& operator=(const PathMapTextWriter&) = delete;
    ~PathMapTextWriter();

    void WritePiece();
    bool IsComplete() const;
    size_t PiecesDone() const;
    size_t Pieces() const;
    // The text, with the pieces still to write; the writer is spent.
    std::string Finish();
    // Once finished: the text's entries and its CRC-32, taken piece by piece as it was written.
    size_t Entries() const;
    uint32_t TextCrc32() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace cornered
