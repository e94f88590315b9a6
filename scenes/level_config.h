// A level as level designers write it: resources/levels/levelN.json holds what makes level N
// harder or easier than its neighbours on the same board layout: the chaser's speed, the
// escapers' speed band, one or two escapers, the second escaper's tuning, and whether the
// level shows the aids' hints. The board itself (obstacles, exits, starts, the primary
// escaper's distances) comes from the level's layout file. The keys are listed in the README
// ("Levels").
//
// LoadLevelConfig checks every key and answers either the level or one message naming the
// file, the key and the problem.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "escaper/board_layout.h"
#include "escaper/escaper_speed_band.h"

namespace cornered {

struct SecondEscaperConfig {
    static constexpr float DEFAULT_CLOSENESS_DISTANCE = 5.0f;
    static constexpr float DEFAULT_CHASER_SAFE_DISTANCE = 30.0f;

    float closenessDistance = DEFAULT_CLOSENESS_DISTANCE;
    float chaserSafeDistance = DEFAULT_CHASER_SAFE_DISTANCE;
};

struct LevelConfig {
    static constexpr float MIN_CHASER_SPEED = 1.0f;
    static constexpr float MAX_CHASER_SPEED = 50.0f;
    // The second escaper's tuning keeps the ranges of the primary's (escaper/board_layout.h):
    // a closeness above a grid step would catch it at once beside a chaser start the layout
    // allows two moves away.
    static constexpr float MIN_CLOSENESS_DISTANCE = BoardLayout::MIN_CLOSENESS_DISTANCE;
    static constexpr float MAX_CLOSENESS_DISTANCE = BoardLayout::MAX_CLOSENESS_DISTANCE;
    static constexpr float MAX_CHASER_SAFE_DISTANCE = BoardLayout::MAX_CHASER_SAFE_DISTANCE;
    // An escaper's speed in grid steps a second, in tenths: from 1 to 50 world units a second,
    // the chaser's range.
    static constexpr int32_t MIN_ESCAPER_SPEED_TENTHS = 2;
    static constexpr int32_t MAX_ESCAPER_SPEED_TENTHS = 100;

    float chaserSpeed = 10.0f;
    int32_t escapers = 1;
    std::optional<SecondEscaperConfig> secondEscaper;  // present exactly when escapers is 2
    EscaperSpeedBand escaperSpeed;
    bool hints = false;  // the aids' hints show in this level's matches
};

struct LevelConfigResult {
    std::optional<LevelConfig> level;
    std::string error;  // empty when the level was read
};

// resources/levels/levelN.json inside the resource folder.
std::filesystem::path LevelFilePath(const std::filesystem::path& resourceFolder, int32_t level);
// resources/layouts/layoutN.json inside the resource folder.
std::filesystem::path LayoutFilePath(const std::filesystem::path& resourceFolder, int32_t layout);

// Reads and checks a level file.
LevelConfigResult LoadLevelConfig(const std::filesystem::path& file);
// Reads and checks level text; `fileName` names it in the error message.
LevelConfigResult ParseLevelConfig(std::string_view text, std::string_view fileName);

}  // namespace cornered
