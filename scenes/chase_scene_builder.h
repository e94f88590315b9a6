// The chase scenes: ChaseScene_Level1 .. ChaseScene_Level15, each built from its level file
// (resources/levels/levelN.json) and the board layout of that level (layout ((N - 1) mod 5)
// + 1, resources/layouts/layoutK.json). The builder creates every object and widget the
// match controller, the chaser and the escapers expect, sets their fields and binds the
// controls to their handlers, as a scene file would.
//
// A level or layout file that is missing, malformed or out of range makes the builder fail
// with a message naming the file, the key and the problem; the engine then runs its
// scene-load failure handler.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace cornered {

class Engine;
class Scene;

// "ChaseScene_Level" followed by the level number.
std::string ChaseSceneName(int32_t level);

// Builds the chase scene of `level` (1..15) into an empty scene. Returns "" or the problem.
std::string BuildChaseScene(Scene& scene, const std::filesystem::path& resourceFolder, int32_t level);

// Registers the fifteen chase scenes with the engine. The files are read at every load, so
// an edited level takes effect at the next load. A scene whose layout is not that of the
// stored selected level is refused: its escapers would write their maps under the
// selected level's layout.
void RegisterChaseScenes(Engine& engine, const std::filesystem::path& resourceFolder);

}  // namespace cornered
