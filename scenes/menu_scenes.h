// The three menu scenes: the main menu ("MainMenuScene"), the level selection
// ("LevelsScene") and the options screen ("OptionsScene").
#pragma once

#include <filesystem>

namespace cornered {

class Engine;

// Registers the menu scenes with the engine. The main menu reads its board file at every
// load, so an edited board takes effect at the next load.
void RegisterMenuScenes(Engine& engine, const std::filesystem::path& resourceFolder);

}  // namespace cornered
