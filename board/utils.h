// Stateless helpers shared by every part of the game: the position text and position
// index encodings of the board, the move tables, snapping to the grid, the Manhattan
// distance, the level-to-layout table, grid stepping and character presentation, and the
// text forms used by labels and the match report.
//
// Malformed input (a position text that does not hold three numbers, an unknown move text,
// a move index outside 0..4) is logged once per call and answered with a defined value,
// documented on each function.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vec3.h"

namespace cornered {

class SceneObject;
class SettingsStore;

// The four moves of a character in move-index order: -x, +x, -z, +z.
using MoveArray = std::array<Vec3, 4>;

// The four moves of a grid step of the given length, in move-index order.
constexpr MoveArray GridMoves(float step) {
    return {Vec3{-step, 0.0f, 0.0f}, Vec3{step, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, -step}, Vec3{0.0f, 0.0f, step}};
}

class Utils {
public:
    Utils() = delete;

    // Grid coordinates and encodings.
    static std::string GetString(const Vec3& vector);
    // Parts after the third are ignored. Malformed text (fewer than three parts, or one of
    // the first three not a plain decimal number) is logged and gives the zero vector.
    static Vec3 GetVector3(std::string_view vectorString);
    // The distance along the axes, summed; inline, as the map searches call it per position.
    static float GetDistance(const Vec3& point1, const Vec3& point2) {
        return (std::fabs(point1.x - point2.x) + std::fabs(point1.y - point2.y)) + std::fabs(point1.z - point2.z);
    }
    // The grid-step functions log a step below 1 and use RESOLUTION_FACTOR instead.
    static Vec3 GetRoundedPosition(const Vec3& position, int32_t resolutionFactor);
    static int32_t GetPositionIndex(const Vec3& position, int32_t resolutionFactor);
    static Vec3 GetVectorFromPositionIndex(int32_t positionIndex, int32_t resolutionFactor);
    // An unknown move text gives 4, the zero move.
    static int32_t GetMoveIndex(std::string_view move);
    // An index outside 0..4 gives the zero move's text.
    static std::string GetMoveFromMoveIndex(int32_t moveIndex);
    // Strict forms for outside input (map files): nothing when the input is not valid.
    static std::optional<int32_t> FindMoveIndex(std::string_view move);
    static std::optional<std::string> FindMoveFromMoveIndex(int32_t moveIndex);

    // Rounds to the nearest integer, halves to the even neighbour. Values beyond the int32
    // range saturate; NaN gives 0.
    static int32_t RoundToEven(float value);

    // Levels and layouts: the layout number of the selected level. A stored level outside
    // 1..15 reads as level 1.
    static int32_t GetFileSuffixForTheSelectedLevel(const SettingsStore& settings);
    // The layout of a level, or nothing for a level outside 1..15.
    static std::optional<int32_t> GetLayoutForLevel(int32_t level);
    // The number of board layouts, one file each (resources/layouts/layoutN.json, N from 1);
    // level L plays layout ((L - 1) mod count) + 1.
    static int32_t GetLayoutCount();

    // Grid stepping and character presentation.
    static Vec3 TruncatePositionIfNeeded(const MoveArray& moves, const Vec3& bestMove, const Vec3& newPosition,
                                         const Vec3& nextPositionToReach);
    static void UpdateCharacterOrientation(SceneObject& character, const Vec3& currentMove, const MoveArray& moves);
    static void UpdateAnimator(SceneObject& character, bool idle, bool run, bool win, bool lose);

    // Text forms of values for labels and the match report. The encoders answer the empty
    // text for a value outside their table (stored settings never hold one).
    static std::string GetGameStatusAsString(int32_t gameStatus);
    static std::string GetNavigationControlsAsString(int32_t navigationControls);
    static std::string GetCharacterAsString(bool isChaser, int32_t characterIndex);
    static std::string GetNavControlsEducationAsString(int32_t navControlsEducation);
    static std::string BoolToText(bool value);
    // General format, at most 7 significant digits, no trailing zeros, '.' as separator.
    static std::string FloatToText(float value);
    // True after a win; with two or more escapers, also when one of them is inactive
    // (deactivated once caught). Null entries are skipped.
    static bool AnyCaught(int32_t gameStatus, const std::vector<SceneObject*>& escapers);

private:
    static const std::map<std::string, int32_t, std::less<>>& MoveIndexMap();
    static const std::map<int32_t, std::string>& MoveIndexToMoveMap();
    static const std::map<int32_t, int32_t>& LevelVsFileNameSuffixMap();
};

}  // namespace cornered
