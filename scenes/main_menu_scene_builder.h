// The main menu scene ("MainMenuScene"): the demo chase on the board of
// resources/layouts/menu_board.json behind the menu, the title with its trail widgets, the
// Play, Levels, Options and Quit buttons, the consent, rate-us and quit dialogs (hidden when
// the scene loads) and the menu music, all wired to the MainMenuScript.
#pragma once

#include <filesystem>
#include <string>

namespace cornered {

class Scene;

// resources/layouts/menu_board.json inside the resource folder.
std::filesystem::path MainMenuBoardPath(const std::filesystem::path& resourceFolder);

// Builds the main menu into an empty scene. Returns "" or the problem (a missing or
// malformed board file).
std::string BuildMainMenuScene(Scene& scene, const std::filesystem::path& resourceFolder);

}  // namespace cornered
