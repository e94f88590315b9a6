// The world behind the main menu: the demo board (floor, obstacles, exit) read from
// resources/layouts/menu_board.json, the camera over it, and the demo chaser and escaper
// with their models, glow discs and path-segment template, wired to each other. The demo's
// start records are constants of MainMenuChaserScript; the layout's chaserStart and
// escaperStart are where the two stand before the first restart.
#pragma once

#include <string>

#include "escaper/board_layout.h"

namespace cornered {

class MainMenuChaserScript;
class MainMenuEscaperScript;
class Scene;

struct MainMenuDemo {
    MainMenuChaserScript* chaser = nullptr;
    MainMenuEscaperScript* escaper = nullptr;
};

// The problem that keeps a layout from serving as the demo board ("" when none): the demo
// characters run for one fixed exit.
std::string CheckMainMenuDemoLayout(const BoardLayout& layout);

MainMenuDemo BuildMainMenuDemo(Scene& scene, const BoardLayout& layout);

}  // namespace cornered
