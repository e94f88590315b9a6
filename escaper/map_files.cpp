// EscaperScript: reading and writing the best-move and path map resources of the board
// layout of the selected level, each with its check file.
#include <cstring>
#include <string>

#include "board/utils.h"
#include "escaper/escaper_script.h"
#include "escaper/map_check_file.h"
#include "escaper/map_file_format.h"
#include "platform/crc32.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace cornered {
namespace {

std::string LayoutResourceName(const char* baseName, Engine& engine) {
    return baseName + std::to_string(Utils::GetFileSuffixForTheSelectedLevel(engine.Settings()));
}

void LogUnusableResource(const ResourceLoader& resources, const std::string& name, const MapFileProblem& problem) {
    const auto file = resources.TextResourcePath(name);
    const std::string shown = file ? file->string() : name;
    Log("Map file " + shown + (problem.outOfDate ? " is out of date" : " is damaged") +
        ", read as missing: " + problem.reason);
}

// The bytes of a stamp's parts, little-endian whatever the machine.
void AppendWord(std::string& bytes, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((word >> shift) & 0xFFu));
}

// A number's own bits: any change of it changes the stamp.
void AppendNumber(std::string& bytes, float number) {
    uint32_t bits = 0;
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
    if (auto problem = CheckFileProblem(text, check, boardStamp)) {
        map.clear();
        return problem;
    }
    const MapFileReadResult result = read(text, map);
    if (result.damage) return MapFileProblem{*result.damage};
    return std::nullopt;
}

}  // namespace

MapBoard EscaperScript::MapFileBoard() const { return {board.ValidPositions(), closenessDistance}; }

uint32_t EscaperScript::MapBoardStamp() const {
    const int32_t step = GridStep();
    std::string bytes;
    AppendWord(bytes, static_cast<uint32_t>(step));
    AppendNumber(bytes, closenessDistance);
    AppendNumber(bytes, chaserSafeDistance);
    AppendPosition(bytes, initialPosition);
    AppendWord(bytes, static_cast<uint32_t>(destinations.size()));
    for (const Vec3& destination : destinations) AppendPosition(bytes, destination);
    AppendWord(bytes, static_cast<uint32_t>(board.ValidPositions().size()));
    for (const Vec3& position : board.ValidPositions()) {
        AppendWord(bytes, static_cast<uint32_t>(Utils::GetPositionIndex(position, step)));
    }
    return Crc32(bytes);
}

void EscaperScript::LoadBestMoveMapFromLocalFile(const std::string& bestMoveMapAsset,
                                                 const std::optional<std::string>& checkFile) {
    if (!bestMoveMap) bestMoveMap = std::make_shared<BestMoveMap>();
    const auto problem = ReadCheckedMapText(bestMoveMapAsset, checkFile, MapBoardStamp(), *bestMoveMap,
                                            [&](const std::string& text, BestMoveMap& map) {
                                                return ReadBestMoveMapText(text, GridStep(), MapFileBoard(), map);
                                            });
    if (!problem) return;
    LogUnusableResource(GetEngine().Resources(), LayoutResourceName(BEST_MOVE_MAP_FILE_NAME, GetEngine()), *problem);
    bestMoveResourceDamaged = true;
}

bool EscaperScript::SaveBestMoveMapToLocalFile() {
    const std::string name = LayoutResourceName(BEST_MOVE_MAP_FILE_NAME, GetEngine());
    const BestMoveMap empty;
    const std::string text = FormatBestMoveMapText(bestMoveMap ? *bestMoveMap : empty, name, GridStep());
    // A failed write is logged by the loader and leaves any earlier file as it was; the
    // match starts all the same, with the map in memory.
    return GetEngine().Resources().WriteTextResource(name, text,
                                                     FormatMapFileCheck(CheckOfMapText(text, MapBoardStamp())));
}

void EscaperScript::LoadPathMapFromLocalFile() {
    if (pathMap && !pathMap->empty()) return;
    if (!resourceRequest2 || !resourceRequest2->IsDone() || !resourceRequest2->Text()) return;
    if (!pathMap) pathMap = std::make_shared<PathMap>();
    const auto problem = ReadCheckedMapText(
        *resourceRequest2->Text(), resourceRequest2->Check(), MapBoardStamp(), *pathMap,
        [&](const std::string& text, PathMap& map) { return ReadPathMapText(text, MapFileBoard(), map); });
    const std::string name = resourceRequest2->Name();
    // The resource is read once: a text that gave no entries would otherwise be read again
    // every frame.
    resourceRequest2.reset();
    // The other escaper is handed the primary escaper's maps, which the primary one rebuilds.
    if (!problem || !isPrimaryEscaper) return;
    LogUnusableResource(GetEngine().Resources(), name, *problem);
    // A best-move map still to compute brings the distances and paths with it, a piece a
    // frame (both files of a changed layout are out of date at once).
    if (!IsBestMoveResourceMissing()) ComputeDistanceMapOnce();
}

std::string EscaperScript::PathMapResourceName() { return LayoutResourceName(PATH_MAP_FILE_NAME, GetEngine()); }

bool EscaperScript::SavePathMapToLocalFile() {
    const std::string name = PathMapResourceName();
    const PathMap empty;
    const std::string text = FormatPathMapText(pathMap ? *pathMap : empty, name, GridStep());
    return WritePathMapResource(text, CheckOfMapText(text, MapBoardStamp()));
}

bool EscaperScript::WritePathMapResource(const std::string& text, const MapFileCheck& check) {
    return GetEngine().Resources().WriteTextResource(PathMapResourceName(), text, FormatMapFileCheck(check));
}

}  // namespace cornered
