// A board layout as level designers write it: resources/layouts/layoutN.json holds the
// obstacles, exits and start positions of one board, and the escapers' tuning values that
// shape its best-move map. The map builder and the chase scenes read the same file, so the
// shipped maps are the maps a level would compute. The keys are listed in the README
// ("Board layouts").
//
// LoadBoardLayout checks everything a board needs to be playable and answers either the
// layout or one message naming the file, the key and the problem.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/constants.h"
#include "platform/vec3.h"

namespace cornered {

// An obstacle: the world box spanning center -/+ size * 0.5.
struct BoxObstacle {
    Vec3 center;
    Vec3 size{1.0f, 1.0f, 1.0f};
};

// The ranges of the tuning values are those a match can be played with (README, "Board
// layouts"): below a closeness of 1 a gliding chaser can pass through a catch between two
// frames, and above one grid step a position two moves away counts as one move away, so the
// starts' checks no longer hold and the maps take the per-pair searches (minutes); no route
// on the board keeps a margin above its longest running distance, 220; below half a grid
// cell the escaper is hard to see on a phone, and a test box wider than a grid step reaches
// the neighbouring positions. Obstacle boxes lie within 10 units of the board.
struct BoardLayout {
    static constexpr float DEFAULT_CLOSENESS_DISTANCE = 5.0f;
    static constexpr float DEFAULT_CHASER_SAFE_DISTANCE = 30.0f;
    static constexpr Vec3 DEFAULT_DESTINATION = {-40.0f, Constants::MIN_Y, -10.0f};
    static constexpr float MIN_CLOSENESS_DISTANCE = 1.0f;
    static constexpr float MAX_CLOSENESS_DISTANCE = static_cast<float>(Constants::RESOLUTION_FACTOR);
    static constexpr float MAX_CHASER_SAFE_DISTANCE =
        static_cast<float>(Constants::MAX_X - Constants::MIN_X + Constants::MAX_Z - Constants::MIN_Z);
    static constexpr float MIN_ESCAPER_SCALE = 0.5f;
    static constexpr float MAX_ESCAPER_SCALE = static_cast<float>(Constants::RESOLUTION_FACTOR);
    static constexpr float OBSTACLE_MARGIN = 10.0f;

    std::string name;
    int32_t resolutionFactor = Constants::RESOLUTION_FACTOR;
    float closenessDistance = DEFAULT_CLOSENESS_DISTANCE;
    float chaserSafeDistance = DEFAULT_CHASER_SAFE_DISTANCE;
    Vec3 escaperScale{1.0f, 1.0f, 1.0f};
    std::vector<BoxObstacle> obstacles;
    std::vector<Vec3> destinations{DEFAULT_DESTINATION};
    Vec3 escaperStart;        // the primary escaper
    Vec3 secondEscaperStart;  // the other escaper, on levels with two
    Vec3 chaserStart;
};

struct BoardLayoutResult {
    std::optional<BoardLayout> layout;
    std::string error;  // empty when the layout was read
};

// Reads and checks a layout file.
BoardLayoutResult LoadBoardLayout(const std::filesystem::path& file);
// Reads and checks layout text; `fileName` names it in the error message.
BoardLayoutResult ParseBoardLayout(std::string_view text, std::string_view fileName);

// Whether the escaper's test box (its scale, centred on the position) touches or overlaps an
// obstacle: the same test the escaper makes against the obstacles' colliders.
bool IsBlockedByObstacle(const BoardLayout& layout, const Vec3& position);

// The free board positions in position-index order.
std::vector<Vec3> FreeBoardPositions(const BoardLayout& layout);

}  // namespace cornered
