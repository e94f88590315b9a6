// The direction buttons of a chase scene in their three control layouts, and the tutorial's
// highlight that points at one of them. Part of the chase widgets (chase_widgets.h). Each
// block and each split half is a ButtonPad: the thumb slides from one direction to the next.
#pragma once

#include "scenes/chase_widgets.h"

namespace cornered {

// Adds the one-sided block, the two split halves and the highlight under `canvas`, all
// active; the match controller's set-up keeps the layout in use and hides the others.
void BuildDirectionControls(Scene& scene, SceneObject& canvas, ChaseWidgets& widgets);

}  // namespace cornered
