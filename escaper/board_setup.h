// Puts a board layout into a scene the way the chase scenes need it: the primary escaper at
// its start with the layout's tuning values, and one object per obstacle whose collider's
// world box is exactly the layout's box (so the escaper's board is the map builder's
// LayoutBoard).
#pragma once

#include <vector>

#include "escaper/board_layout.h"

namespace cornered {

class EscaperScript;
class Scene;
class SceneObject;

struct BoardObjects {
    SceneObject* escaper = nullptr;
    EscaperScript* escaperScript = nullptr;
    std::vector<SceneObject*> obstacles;
};

// Creates the "Escaper" object (at escaperStart, local scale escaperScale, with a primary
// EscaperScript holding the layout's exits, distances, grid step and obstacles) and the
// obstacle objects "Obstacle0", "Obstacle1", ... (positioned at their centre, scaled to
// their size, with a unit box collider). The board itself is not prepared: the escaper
// does that at set-up, or a tool calls PrepareBoard().
BoardObjects BuildBoard(Scene& scene, const BoardLayout& layout);

}  // namespace cornered
