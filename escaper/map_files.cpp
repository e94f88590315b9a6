// EscaperScript: reading and writing the best-move and path map resources of the board
// layout of the selected level, each with its check file (BoardMaps reads and writes them).
#include <string>

#include "board/utils.h"
#include "escaper/escaper_script.h"
#include "escaper/map_check_file.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace cornered {
namespace {

void LogUnusableResource(const ResourceLoader& resources, const std::string& name, const MapFileProblem& problem) {
    const auto file = resources.TextResourcePath(name);
    const std::string shown = file ? file->string() : name;
    Log("Map file " + shown + (problem.outOfDate ? " is out of date" : " is damaged") +
        ", read as missing: " + problem.reason);
}

}  // namespace

uint32_t EscaperScript::MapBoardStamp() const { return maps->Stamp(); }

MapFileNames EscaperScript::MapFiles() {
    return MapFileNames::ForLayout(Utils::GetFileSuffixForTheSelectedLevel(GetEngine().Settings()));
}

void EscaperScript::LoadBestMoveMapFromLocalFile(const std::string& bestMoveMapAsset,
                                                 const std::optional<std::string>& checkFile) {
    const auto problem = maps->ReadBestMoveMap(bestMoveMapAsset, checkFile);
    if (!problem) return;
    LogUnusableResource(GetEngine().Resources(), MapFiles().bestMoves, *problem);
    bestMoveResourceDamaged = true;
}

bool EscaperScript::SaveBestMoveMapToLocalFile() {
    // A failed write is logged by the loader and leaves any earlier file as it was; the
    // match starts all the same, with the map in memory.
    return maps->WriteBestMoveMap(GetEngine().Resources(), MapFiles().bestMoves);
}

void EscaperScript::LoadPathMapFromLocalFile() {
    if (!maps->Paths()->empty()) return;
    if (!resourceRequest2 || !resourceRequest2->IsDone() || !resourceRequest2->Text()) return;
    const auto problem = maps->ReadPathMap(*resourceRequest2->Text(), resourceRequest2->Check());
    const std::string name = resourceRequest2->Name();
    // The resource is read once: a text that gave no entries would otherwise be read again
    // every frame.
    resourceRequest2.reset();
    if (!problem) return;
    LogUnusableResource(GetEngine().Resources(), name, *problem);
    // A best-move map still to compute brings the distances and paths with it, a piece a
    // frame (both files of a changed layout are out of date at once).
    if (!IsBestMoveResourceMissing()) maps->ComputeDistanceMapOnce(GetEngine().Resources(), MapFiles());
}

std::string EscaperScript::PathMapResourceName() { return MapFiles().paths; }

bool EscaperScript::SavePathMapToLocalFile() {
    return maps->WritePathMap(GetEngine().Resources(), PathMapResourceName());
}

}  // namespace cornered
