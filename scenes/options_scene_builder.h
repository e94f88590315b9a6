// The options scene ("OptionsScene"): the control-layout, chaser and escaper drop-down lists
// and the music-volume slider with their labels, wired to the OptionsManagerScript.
#pragma once

#include <string>

namespace cornered {

class Scene;

// Builds the options screen into an empty scene. Returns "" (it needs no files).
std::string BuildOptionsScene(Scene& scene);

}  // namespace cornered
