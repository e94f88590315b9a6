// What a player's game does when a scene cannot be built (a broken level or layout file): the
// player goes back to the main menu, with the problem in the log. When the main menu itself
// cannot be built, or the first scene of a run cannot, there is nothing to play: the game
// quits and `noPlayableScene` tells its caller to end with status 2. The handler is the one
// SetUpGame (app/game_setup.h) installs for the desktop game and the page.
#pragma once

#include "platform/engine.h"

namespace cornered {

SceneLoadFailureHandler ReturnToMainMenuOnLoadFailure(Engine& engine, bool& noPlayableScene);

}  // namespace cornered
