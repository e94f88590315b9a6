// EscaperScript: reading and writing the best-move and path map resources of the board
// layout of the selected level.
#include <string>

#include "board/utils.h"
#include "escaper/escaper_script.h"
#include "escaper/map_file_format.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace cornered {
namespace {

std::string LayoutResourceName(const char* baseName, Engine& engine) {
    return baseName + std::to_string(Utils::GetFileSuffixForTheSelectedLevel(engine.Settings()));
}

void LogDamagedResource(const ResourceLoader& resources, const std::string& name, const std::string& problem) {
    const auto file = resources.TextResourcePath(name);
    Log("Map file " + (file ? file->string() : name) + " is damaged, read as missing: " + problem);
}

}  // namespace

MapBoard EscaperScript::MapFileBoard() const { return {validPositions, closenessDistance}; }

void EscaperScript::LoadBestMoveMapFromLocalFile(const std::string& bestMoveMapAsset) {
    if (!bestMoveMap) bestMoveMap = std::make_shared<BestMoveMap>();
    const MapFileReadResult read = ReadBestMoveMapText(bestMoveMapAsset, GridStep(), MapFileBoard(), *bestMoveMap);
    if (!read.damage) return;
    LogDamagedResource(GetEngine().Resources(), LayoutResourceName(BEST_MOVE_MAP_FILE_NAME, GetEngine()), *read.damage);
    bestMoveResourceDamaged = true;
}

bool EscaperScript::SaveBestMoveMapToLocalFile() {
    const std::string name = LayoutResourceName(BEST_MOVE_MAP_FILE_NAME, GetEngine());
    const BestMoveMap empty;
    const std::string text = FormatBestMoveMapText(bestMoveMap ? *bestMoveMap : empty, name, GridStep());
    // A failed write is logged by the loader and leaves any earlier file as it was; the
    // match starts all the same, with the map in memory.
    return GetEngine().Resources().WriteTextResource(name, text);
}

void EscaperScript::LoadPathMapFromLocalFile() {
    if (pathMap && !pathMap->empty()) return;
    if (!resourceRequest2 || !resourceRequest2->IsDone() || !resourceRequest2->Text()) return;
    if (!pathMap) pathMap = std::make_shared<PathMap>();
    const MapFileReadResult read = ReadPathMapText(*resourceRequest2->Text(), MapFileBoard(), *pathMap);
    const std::string name = resourceRequest2->Name();
    // The resource is read once: a text that gave no entries would otherwise be read again
    // every frame.
    resourceRequest2.reset();
    // The other escaper is handed the primary escaper's maps, which the primary one rebuilds.
    if (!read.damage || !isPrimaryEscaper) return;
    LogDamagedResource(GetEngine().Resources(), name, *read.damage);
    ComputeDistanceMapOnce();
}

std::string EscaperScript::PathMapResourceName() { return LayoutResourceName(PATH_MAP_FILE_NAME, GetEngine()); }

bool EscaperScript::SavePathMapToLocalFile() {
    const std::string name = PathMapResourceName();
    const PathMap empty;
    const std::string text = FormatPathMapText(pathMap ? *pathMap : empty, name, GridStep());
    return GetEngine().Resources().WriteTextResource(name, text);
}

}  // namespace cornered
