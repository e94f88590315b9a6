// The page's calls reach this game (null before it starts and after it quits).
#pragma once

#include "app/web_page_game.h"

namespace cornered {

void SetPageGame(WebPageGame* game);
WebPageGame* PageGame();

}  // namespace cornered
