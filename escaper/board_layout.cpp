/*
 * Reads a board layout from JSON and makes sure that a match can be played on it. The text is
 * parsed first, then LayoutReader reads the values key by key, and only when all are in place does
 * it judge the board as a whole: what is free, where the starts lie and what can be reached. The
 * first problem ends the reading, and the caller gets its message instead of a layout. Board
 * positions are numbered row after row along x, and the blocked and reached tables share that
 * numbering.
 */
#include "escaper/board_layout.h"

#include <array>
#include <deque>

#include "board/utils.h"
#include "platform/box_collider.h"
#include "platform/json_fields.h"

namespace cornered {
namespace {

using Json = JsonFieldReader::Json;

constexpr int32_t STEP = Constants::RESOLUTION_FACTOR;
// Plus one because both ends are positions: x from -60 to 50 in steps of 5 gives 110 / 5 + 1 = 23
// rows.
constexpr int32_t ROWS = (Constants::MAX_X - Constants::MIN_X) / STEP + 1;
constexpr int32_t COLUMNS = (Constants::MAX_Z - Constants::MIN_Z) / STEP + 1;
constexpr int32_t POSITION_COUNT = ROWS * COLUMNS;

// CheckKeys measures the file's keys against this list, so a key that Read learns to handle must
// be added here too.
constexpr std::array<const char*, 10> KNOWN_KEYS = {
    "name",      "resolutionFactor", "closenessDistance", "chaserSafeDistance", "escaperScale",
    "obstacles", "destinations",     "escaperStart",      "secondEscaperStart", "chaserStart"};
constexpr std::array<const char*, 2> OBSTACLE_KEYS = {"center", "size"};

// Written in the same form as positions in the layout file, so a message can be compared with the
// text directly.
std::string PositionText(const Vec3& position) {
    return "[" + Utils::FloatToText(position.x) + ", " + Utils::FloatToText(position.y) + ", " +
           Utils::FloatToText(position.z) + "]";
}

// The position index of a point that is exactly a board position, or nothing.
std::optional<int32_t> ExactBoardIndex(const Vec3& position) {
    auto gridLine = [](float value, int32_t min, int32_t max) -> std::optional<int32_t> {
        // The range is tested before the cast, as converting a float that does not fit into
        // int32_t is undefined. Written as a negation, the test also turns away NaN.
        if (!(value >= static_cast<float>(min) && value <= static_cast<float>(max))) return std::nullopt;
        const auto whole = static_cast<int32_t>(value);
        if (static_cast<float>(whole) != value || (whole - min) % STEP != 0) return std::nullopt;
        return (whole - min) / STEP;
    };
    const auto row = gridLine(position.x, Constants::MIN_X, Constants::MAX_X);
    const auto column = gridLine(position.z, Constants::MIN_Z, Constants::MAX_Z);
    if (!row || !column || position.y != Constants::MIN_Y) return std::nullopt;
    // Must number the positions as Utils::GetVectorFromPositionIndex does, since CheckBoard fills
    // its table by that function and reads it by this index. With 23 columns, x -55 and z 0 are
    // row 1, column 2, and so index 25.
    return *row * COLUMNS + *column;
}

bool BeyondExitBoundary(const Vec3& position) {
    // Only the low sides of x and z have such a boundary; the high sides are not tested.
    return Utils::RoundToEven(position.x) < Constants::MIN_X_BOUNDARY ||
           Utils::RoundToEven(position.z) < Constants::MIN_Z_BOUNDARY;
}

// Free positions reached from `start` by grid moves between free positions.
std::vector<bool> ReachableFrom(int32_t start, const std::vector<bool>& blocked) {
    // A breadth-first flood over the grid, with one flag per position index. The start is marked
    // without a look at `blocked`, so the caller must have checked that it is free.
    std::vector<bool> reached(POSITION_COUNT, false);
    std::deque<int32_t> queue{start};
    reached[static_cast<size_t>(start)] = true;
    while (!queue.empty()) {
        const int32_t current = queue.front();
        queue.pop_front();
        const int32_t row = current / COLUMNS;
        const int32_t column = current % COLUMNS;
        const std::array<std::pair<int32_t, int32_t>, 4> neighbours = {
            {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}}};
        for (const auto& [r, c] : neighbours) {
            // Row and column are tested apart, before they are joined: column -1 would otherwise
            // turn into the last column of the row before.
            if (r < 0 || r >= ROWS || c < 0 || c >= COLUMNS) continue;
            const auto next = static_cast<size_t>(r * COLUMNS + c);
            if (blocked[next] || reached[next]) continue;
            // Marked when queued and not when taken out, so no position enters the queue twice.
            reached[next] = true;
            queue.push_back(static_cast<int32_t>(next));
        }
    }
    return reached;
}

// Reads one layout object; the first problem found is kept as the error.
class LayoutReader : public JsonFieldReader {
public:
    using JsonFieldReader::JsonFieldReader;

    bool Read(const Json& root, BoardLayout& layout) {
        if (!root.is_object()) return FailFile("must hold one JSON object of layout keys");
        // The && chain stops at the first step that fails, which keeps the first problem as the
        // error. CheckBoard must stay last because it uses the scale, obstacles, exits and starts
        // read before it. Keys that may be missing leave the layout's own default in place; the
        // three starts are required.
        return CheckKeys(root, KNOWN_KEYS, "", "is not a layout key") && ReadName(root, layout) &&
               ReadResolutionFactor(root, layout) &&
               ReadInRange(root, "closenessDistance", BoardLayout::MIN_CLOSENESS_DISTANCE,
                           BoardLayout::MAX_CLOSENESS_DISTANCE, false, layout.closenessDistance) &&
               ReadInRange(root, "chaserSafeDistance", 0.0f, BoardLayout::MAX_CHASER_SAFE_DISTANCE, true,
                           layout.chaserSafeDistance) &&
               ReadScale(root, layout) && ReadObstacles(root, layout) && ReadDestinations(root, layout) &&
               ReadRequiredPosition(root, "escaperStart", layout.escaperStart) &&
               ReadRequiredPosition(root, "secondEscaperStart", layout.secondEscaperStart) &&
               ReadRequiredPosition(root, "chaserStart", layout.chaserStart) && CheckBoard(layout);
    }

private:
    bool ReadName(const Json& root, BoardLayout& layout) {
        return !root.contains("name") || ReadText(root["name"], "name", layout.name);
    }

    bool ReadResolutionFactor(const Json& root, BoardLayout& layout) {
        if (!root.contains("resolutionFactor")) return true;
        const Json& value = root["resolutionFactor"];
        // A number written as 5.0 is not an integer to the JSON library and is refused here.
        if (!value.is_number_integer()) return Fail("resolutionFactor", "must be a whole number");
        // Compared in 64 bits, so that a huge number is not cut down to a matching one: 4294967301
        // would become 5 in 32 bits.
        if (value.get<int64_t>() != Constants::RESOLUTION_FACTOR) {
            return Fail("resolutionFactor",
                        "must be 5, the grid step the map files encode (found " + Shown(value) + ")");
        }
        layout.resolutionFactor = Constants::RESOLUTION_FACTOR;
        return true;
    }

    bool ReadInRange(const Json& root, const char* key, float min, float max, bool aboveMin, float& out) {
        return !root.contains(key) || ReadFloatInRange(root[key], key, min, max, aboveMin, out);
    }

    bool ReadVec3(const Json& value, std::string_view key, Vec3& out) {
        if (!value.is_array() || value.size() != 3) {
            return Fail(key, "must be a list of three numbers [x, y, z] (found " + Shown(value) + ")");
        }
        // A failure at the second or third number leaves `out` partly written; the layout it
        // belongs to is then not handed out.
        return ReadFloat(value[0], key, out.x) && ReadFloat(value[1], key, out.y) && ReadFloat(value[2], key, out.z);
    }

    bool ReadBoardPosition(const Json& value, std::string_view key, Vec3& out) {
        if (!ReadVec3(value, key, out)) return false;
        if (!ExactBoardIndex(out)) {
            return Fail(key, "is not a board position: x must be -60..50 and z -10..100 in steps of 5, y -2.5 (found " +
                                 Shown(value) + ")");
        }
        return true;
    }

    bool ReadRequiredPosition(const Json& root, const char* key, Vec3& out) {
        // The key's presence is settled before root[key], since the JSON library does not allow []
        // with a missing key on a constant object.
        return Require(root, key, key) && ReadBoardPosition(root[key], key, out);
    }

    bool ReadScale(const Json& root, BoardLayout& layout) {
        if (!root.contains("escaperScale")) return true;
        const Json& value = root["escaperScale"];
        // This pass makes sure of a list of three numbers. The loop below reads each number again
        // under its own key, so that a range error names the axis, as in "escaperScale[1]".
        if (!ReadVec3(value, "escaperScale", layout.escaperScale)) return false;
        Vec3& s = layout.escaperScale;
        const std::array<float*, 3> axes = {&s.x, &s.y, &s.z};
        for (size_t axis = 0; axis < axes.size(); ++axis) {
            if (!ReadFloatInRange(value[axis], "escaperScale[" + std::to_string(axis) + "]",
                                  BoardLayout::MIN_ESCAPER_SCALE, BoardLayout::MAX_ESCAPER_SCALE, false, *axes[axis])) {
                return false;
            }
        }
        return true;
    }

    // The box lies within OBSTACLE_MARGIN of the board, the floor's height included.
    bool CheckObstacleArea(const BoxObstacle& obstacle, const std::string& key) {
        constexpr float MARGIN = BoardLayout::OBSTACLE_MARGIN;
        const Aabb box = Aabb::FromCenterAndSize(obstacle.center, obstacle.size);
        // The board is flat, so the height range spans one margin below and above MIN_Y, while x
        // and z add the margin to the board's full extent.
        const Aabb area{{static_cast<float>(Constants::MIN_X) - MARGIN, Constants::MIN_Y - MARGIN,
                         static_cast<float>(Constants::MIN_Z) - MARGIN},
                        {static_cast<float>(Constants::MAX_X) + MARGIN, Constants::MIN_Y + MARGIN,
                         static_cast<float>(Constants::MAX_Z) + MARGIN}};
        // Two opposite corners are enough: if the lowest and the highest corner lie in the area,
        // so does the whole box.
        const bool inside = area.Contains(box.min) && area.Contains(box.max);
        if (inside) return true;
        return Fail(key, "must lie within " + Utils::FloatToText(MARGIN) + " units of the board: x " +
                             Utils::FloatToText(area.min.x) + ".." + Utils::FloatToText(area.max.x) + ", y " +
                             Utils::FloatToText(area.min.y) + ".." + Utils::FloatToText(area.max.y) + ", z " +
                             Utils::FloatToText(area.min.z) + ".." + Utils::FloatToText(area.max.z) +
                             " (found a box from " + PositionText(box.min) + " to " + PositionText(box.max) + ")");
    }

    bool ReadObstacles(const Json& root, BoardLayout& layout) {
        if (!root.contains("obstacles")) return true;
        const Json& list = root["obstacles"];
        if (!list.is_array())
            return Fail("obstacles", "must be a list of {\"center\": [x, y, z], \"size\": [x, y, z]}");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string key = "obstacles[" + std::to_string(i) + "]";
            const Json& item = list[i];
            if (!item.is_object()) return Fail(key, "must be {\"center\": [x, y, z], \"size\": [x, y, z]}");
            // Both keys are required before they are read below with [], which must not meet a
            // missing key.
            if (!CheckKeys(item, OBSTACLE_KEYS, key + ".", "is not an obstacle key") ||
                !Require(item, "center", key + ".center") || !Require(item, "size", key + ".size")) {
                return false;
            }
            BoxObstacle obstacle;
            if (!ReadVec3(item["center"], key + ".center", obstacle.center)) return false;
            if (!ReadVec3(item["size"], key + ".size", obstacle.size)) return false;
            const Vec3& s = obstacle.size;
            if (!(s.x > 0.0f && s.y > 0.0f && s.z > 0.0f)) return Fail(key + ".size", "must be above 0 on every axis");
            if (!CheckObstacleArea(obstacle, key)) return false;
            layout.obstacles.push_back(obstacle);
        }
        return true;
    }

    bool ReadDestinations(const Json& root, BoardLayout& layout) {
        if (!root.contains("destinations")) return true;
        const Json& list = root["destinations"];
        if (!list.is_array()) return Fail("destinations", "must be a list of exit positions [x, y, z]");
        if (list.empty()) return Fail("destinations", "must hold at least one exit");
        // The file's exits replace the ones the layout starts with and are not added to them. An
        // empty list has been refused by then, so a board never loses its exits here.
        layout.destinations.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            Vec3 exit;
            if (!ReadBoardPosition(list[i], "destinations[" + std::to_string(i) + "]", exit)) return false;
            layout.destinations.push_back(exit);
        }
        return true;
    }

    // The board as a whole: free positions, starts that make a playable match, exits the
    // escapers can reach.
    bool CheckBoard(const BoardLayout& layout) {
        // One flag per position index, filled once and then used for the free tests as well as for
        // the flood.
        std::vector<bool> blocked(POSITION_COUNT, false);
        bool anyFree = false;
        for (int32_t index = 0; index < POSITION_COUNT; ++index) {
            blocked[static_cast<size_t>(index)] =
                IsBlockedByObstacle(layout, Utils::GetVectorFromPositionIndex(index, STEP));
            anyFree = anyFree || !blocked[static_cast<size_t>(index)];
        }
        if (!anyFree) return Fail("obstacles", "leave no free board position");
        // Dereferences the index unchecked. Positions from the file have passed ReadBoardPosition;
        // exits that come from the layout's defaults must be exact board positions too.
        auto isFree = [&](const Vec3& position) { return !blocked[static_cast<size_t>(*ExactBoardIndex(position))]; };
        // One move away counts as caught, or as escaped next to an exit.
        const float oneMove = static_cast<float>(STEP);
        for (size_t i = 0; i < layout.destinations.size(); ++i) {
            if (!isFree(layout.destinations[i])) {
                return Fail("destinations[" + std::to_string(i) + "]", "lies inside an obstacle");
            }
        }
        // The order matters: the first two entries are the escapers, which the distance checks
        // rely on, and entry 0 is where the flood starts.
        const std::array<std::pair<const char*, Vec3>, 3> starts = {{{"escaperStart", layout.escaperStart},
                                                                     {"secondEscaperStart", layout.secondEscaperStart},
                                                                     {"chaserStart", layout.chaserStart}}};
        for (const auto& [key, start] : starts) {
            if (!isFree(start)) return Fail(key, "lies inside an obstacle");
        }
        for (size_t e = 0; e < 2; ++e) {
            const auto& [key, start] = starts[e];
            if (BeyondExitBoundary(start)) return Fail(key, "lies beyond the exit boundary (x below -50 or z below 0)");
            for (const Vec3& exit : layout.destinations) {
                // Exactly one move is still too near. With a step of 5, a neighbour at distance 5
                // is refused, while a diagonal one at about 7.07 passes.
                if (Utils::GetDistance(start, exit) <= oneMove) {
                    return Fail(key, "is within one move of the exit " + PositionText(exit));
                }
            }
            if (Utils::GetDistance(start, layout.chaserStart) <= oneMove) {
                return Fail(key, "is within one move of chaserStart");
            }
        }
        // Only the same position is refused; the two escapers may start next to each other.
        if (Utils::GetString(layout.escaperStart) == Utils::GetString(layout.secondEscaperStart)) {
            return Fail("secondEscaperStart", "is the same position as escaperStart");
        }
        // One flood is enough. Grid moves work in both directions, so when the exits and the other
        // starts are all reached from escaperStart, they can reach one another as well.
        const std::vector<bool> reached = ReachableFrom(*ExactBoardIndex(layout.escaperStart), blocked);
        for (size_t i = 0; i < layout.destinations.size(); ++i) {
            if (!reached[static_cast<size_t>(*ExactBoardIndex(layout.destinations[i]))]) {
                return Fail("destinations[" + std::to_string(i) + "]", "cannot be reached from escaperStart");
            }
        }
        // Begins at 1 because entry 0 is the flood's own start.
        for (size_t s = 1; s < starts.size(); ++s) {
            const auto& [key, start] = starts[s];
            if (!reached[static_cast<size_t>(*ExactBoardIndex(start))])
                return Fail(key, "cannot be reached from escaperStart");
        }
        return true;
    }
};

}  // namespace

// Places a box of the escaper's scale centred on the position and looks for an obstacle that it
// meets. What is blocked therefore depends on escaperScale as well as on the obstacles. Along x,
// an obstacle from -5 to 5 and a scale of 4 block position 5 (box 3 to 7) but not 10 (box 8 to
// 12). Height counts too: an obstacle wholly above the test box does not block.
bool IsBlockedByObstacle(const BoardLayout& layout, const Vec3& position) {
    const Aabb testBox = Aabb::FromCenterAndSize(position, layout.escaperScale);
    for (const BoxObstacle& obstacle : layout.obstacles) {
        if (testBox.Intersects(Aabb::FromCenterAndSize(obstacle.center, obstacle.size))) return true;
    }
    return false;
}

// Gives the positions in index order, by the same test that CheckBoard uses. Nothing is remembered
// between calls: each one tests the whole board against the obstacles again.
std::vector<Vec3> FreeBoardPositions(const BoardLayout& layout) {
    std::vector<Vec3> free;
    for (int32_t index = 0; index < POSITION_COUNT; ++index) {
        const Vec3 position = Utils::GetVectorFromPositionIndex(index, STEP);
        if (!IsBlockedByObstacle(layout, position)) free.push_back(position);
    }
    return free;
}

BoardLayoutResult ParseBoardLayout(std::string_view text, std::string_view fileName) {
    LayoutReader reader(fileName);
    const std::optional<Json> root = reader.Parse(text);
    BoardLayout layout;
    // Read runs only if the text could be parsed. The reader holds the message in either case, and
    // the partly filled layout is dropped.
    if (!root || !reader.Read(*root, layout)) return {std::nullopt, reader.Error()};
    return {std::move(layout), ""};
}

BoardLayoutResult LoadBoardLayout(const std::filesystem::path& file) {
    const DataFileText data = ReadDataFile(file, "layout file");
    // A file that cannot be read comes back in the same form as a bad layout, so callers have one
    // kind of failure to handle.
    if (!data.text) return {std::nullopt, data.error};
    return ParseBoardLayout(*data.text, file.string());
}

}  // namespace cornered
