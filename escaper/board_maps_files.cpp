// The board's map files, each with its check file, and the stamp of the board they name.
#include <cstring>
#include <string>

#include "escaper/board_maps.h"
#include "escaper/map_check_file.h"
#include "escaper/map_file_board.h"
#include "escaper/map_file_format.h"
#include "platform/crc32.h"
#include "platform/resources.h"

namespace cornered {
namespace {

// The bytes of a stamp's parts, little-endian whatever the machine.
void AppendWord(std::string& bytes, uint32_t word) {
    // The lowest byte goes first: 0x01020304 is appended as 04 03 02 01. The mask keeps each value
    // within one byte before the cast.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((word >> shift) & 0xFFu));
}

// A number's own bits: any change of it changes the stamp.
void AppendNumber(std::string& bytes, float number) {
    uint32_t bits = 0;
    // Copying the bytes is the defined way to see a float's bits. Values that compare equal can
    // still differ here: 0.0f and -0.0f give different words.
    std::memcpy(&bits, &number, sizeof bits);
    AppendWord(bytes, bits);
}

void AppendPosition(std::string& bytes, const Vec3& position) {
    for (const float coordinate : {position.x, position.y, position.z}) AppendNumber(bytes, coordinate);
}

// Reads a map text with its check file into `map` (through `read`, one of the readers of
// map_file_format.h); answers what keeps it from being used, or nothing.
template <typename Map, typename Reader>
std::optional<MapFileProblem> ReadCheckedMapText(const std::string& text, const std::optional<std::string>& check,
                                                 uint32_t boardStamp, Map& map, Reader read) {
    // The check comes before the reader, so a text that fails it is not parsed. The map is cleared
    // because entries from an earlier fill would otherwise remain after a failed read.
    if (auto problem = CheckFileProblem(text, check, boardStamp)) {
        map.clear();
        return problem;
    }
    const MapFileReadResult result = read(text, map);
    if (result.damage) return MapFileProblem{*result.damage};
    return std::nullopt;
}

}  // namespace

// Both names end in the same number, so layout 3 gives two names that end in 3.
MapFileNames MapFileNames::ForLayout(int32_t layout) {
    return {BEST_MOVE_MAP_FILE_NAME + std::to_string(layout), PATH_MAP_FILE_NAME + std::to_string(layout)};
}

MapBoard BoardMaps::FileBoard() const { return {board.ValidPositions(), rules.closenessDistance}; }

// The stamp is the CRC of one byte string, rebuilt from the board and rules on each call. The
// order and width of the parts belong to the stamp: changing either makes check files written
// earlier disagree with an unchanged board.
uint32_t BoardMaps::Stamp() const {
    const int32_t step = board.Step();
    std::string bytes;
    AppendWord(bytes, static_cast<uint32_t>(step));
    AppendNumber(bytes, rules.closenessDistance);
    AppendNumber(bytes, rules.chaserSafeDistance);
    AppendPosition(bytes, rules.initialPosition);
    // The count goes before the list so that the end of the destinations is fixed in the bytes and
    // they cannot run together with the positions that follow.
    AppendWord(bytes, static_cast<uint32_t>(rules.destinations.size()));
    for (const Vec3& destination : rules.destinations) AppendPosition(bytes, destination);
    AppendWord(bytes, static_cast<uint32_t>(board.ValidPositions().size()));
    for (const Vec3& position : board.ValidPositions()) {
        // A position goes in as one index for this step instead of three coordinates. The order of
        // the valid positions therefore counts as well as their set.
        AppendWord(bytes, static_cast<uint32_t>(Utils::GetPositionIndex(position, step)));
    }
    return Crc32(bytes);
}

std::optional<MapFileProblem> BoardMaps::ReadBestMoveMap(const std::string& text,
                                                         const std::optional<std::string>& check) {
    // The shared helper passes a reader just the text and the map, so the lambda supplies the step
    // and the board. The map is filled in place, which lets holders of the same map see the
    // entries.
    return ReadCheckedMapText(text, check, Stamp(), *bestMoveMap, [&](const std::string& mapText, BestMoveMap& map) {
        return ReadBestMoveMapText(mapText, board.Step(), FileBoard(), map);
    });
}

std::optional<MapFileProblem> BoardMaps::ReadPathMap(const std::string& text, const std::optional<std::string>& check) {
    return ReadCheckedMapText(text, check, Stamp(), *pathMap, [&](const std::string& mapText, PathMap& map) {
        return ReadPathMapText(mapText, FileBoard(), map);
    });
}

bool BoardMaps::WriteBestMoveMap(const ResourceLoader& resources, const std::string& name) const {
    const std::string text = FormatBestMoveMapText(*bestMoveMap, name, board.Step());
    // The check has to be made from the very string that is written, with the current stamp, or
    // the file would be refused when read back.
    return resources.WriteTextResource(name, text, FormatMapFileCheck(CheckOfMapText(text, Stamp())));
}

bool BoardMaps::WritePathMap(const ResourceLoader& resources, const std::string& name) const {
    const std::string text = FormatPathMapText(*pathMap, name, board.Step());
    return WritePathMapText(resources, name, text, CheckOfMapText(text, Stamp()));
}

// Takes a finished text and its check and uses no state of the maps, so a caller that already has
// both need not format the map again.
bool BoardMaps::WritePathMapText(const ResourceLoader& resources, const std::string& name, const std::string& text,
                                 const MapFileCheck& check) {
    return resources.WriteTextResource(name, text, FormatMapFileCheck(check));
}

}  // namespace cornered
