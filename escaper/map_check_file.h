// The check file written beside each map file ("best_move_map_level1.check" beside
// "best_move_map_level1.txt"): the map file holds the map alone, one line of entries, and the
// check file tells whether that line is the one written for this board. Three lines:
//   entries=173153    the number of entries of the map file
//   crc32=5d1f03a2    the CRC-32 of all its bytes (platform/crc32.h), 8 lowercase hex digits
//   board=0c4e19f7    the stamp of the board it was built for (BoardMaps::Stamp)
// A map file whose check file disagrees with it is damaged; one whose check file names
// another board is out of date (its layout changed since); either is read as missing. A map
// file without a check file (written by another tool) is read when its entries agree with
// the board, which the readers of map_file_format.h check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cornered {

struct MapFileCheck {
    size_t entries = 0;
    uint32_t crc32 = 0;
    uint32_t board = 0;
};

// The check of a map text written for the board of that stamp.
MapFileCheck CheckOfMapText(std::string_view mapText, uint32_t boardStamp);
std::string FormatMapFileCheck(const MapFileCheck& check);
// The check file's text read back; nothing unless it is exactly the three lines (a final
// line end may be missing or "\r\n").
std::optional<MapFileCheck> ParseMapFileCheck(std::string_view text);

struct MapFileProblem {
    std::string reason;
    bool outOfDate = false;  // built for another board, not damaged
};

// Why a map text must not be read, as far as its check file tells: the check file does not
// read, names another board, or gives another count or checksum. A text without a check
// file passes unless it has no entry at all: a board's maps are never empty, and an empty
// file is more likely cut than meant.
std::optional<MapFileProblem> CheckFileProblem(std::string_view mapText, const std::optional<std::string>& checkText,
                                               uint32_t boardStamp);

}  // namespace cornered
