// The level-selection scene ("LevelsScene"): fifteen 3D level labels 100 units apart along z
// in front of the camera, level 1 nearest, and the level button laid over the selected
// level's label, wired to the LevelsSceneMangerScript.
#pragma once

#include <string>

namespace cornered {

class Scene;

// Builds the level selection into an empty scene. Returns "" (it needs no files).
std::string BuildLevelsScene(Scene& scene);

}  // namespace cornered
