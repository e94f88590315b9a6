// The text forms of the best-move map and path map resources of a board layout.
//
// Both files are one line of entries separated by single blanks, with positions written as
// position indices:
//   best-move map: "<chaser index>:<escaper index>=<move index 0..4>"   e.g. 0:23=1
//   path map:      "<first index>:<last index>=<index>,<index>,..."     e.g. 0:23=0,23
// In memory the best-move map is keyed by position texts and holds move vectors; the path
// map is keyed by the index text and holds board positions. These functions translate
// between the two forms and nothing else: no files, no engine.
//
// Writers sort entries by key in plain byte order, so the same map always gives the same
// bytes; an empty map gives an empty text. Readers never throw and never stop early: an
// entry they cannot read (empty, missing "=" or ":", not a plain decimal number, an index
// outside the board, a move index outside 0..4) is skipped, and one log line per read gives
// the number skipped and the resource name. A final line end (from a text editor) is allowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "escaper/map_types.h"

namespace cornered {

struct MapFileReadResult {
    size_t readEntries = 0;     // entries stored into the map
    size_t skippedEntries = 0;  // entries that could not be read
};

// Reads best-move entries into `map`, replacing the value of a key that is already there.
// Positions are the board positions of the grid step `resolutionFactor` (y = MIN_Y), so
// their texts are those of the escaper's free positions.
MapFileReadResult ReadBestMoveMapText(std::string_view text, std::string_view resourceName,
                                      int32_t resolutionFactor, BestMoveMap& map);

// Reads path entries into `map`; positions are board positions of the standard grid step.
// Empty parts of a path are passed over, as a doubled "," carries no position.
MapFileReadResult ReadPathMapText(std::string_view text, std::string_view resourceName, PathMap& map);

// The file text of a best-move map. An entry whose key is not two board position texts of
// the grid step, or whose move is none of the five moves, cannot be written: it is left out
// and one log line gives their number.
std::string FormatBestMoveMapText(const BestMoveMap& map, std::string_view resourceName,
                                  int32_t resolutionFactor);

// The file text of a path map. An entry whose key is not two board position indices, or
// whose path holds a point that is not a board position of the grid step, is left out and
// counted in one log line.
std::string FormatPathMapText(const PathMap& map, std::string_view resourceName, int32_t resolutionFactor);

}  // namespace cornered
