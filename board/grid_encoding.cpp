// Position texts, position indices, move tables, snapping and distance.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "board/constants.h"
#include "board/utils.h"
#include "platform/log.h"

namespace cornered {
namespace {

constexpr int32_t ZERO_MOVE_INDEX = 4;
// The five moves of the standard grid, in move-index order.
constexpr std::array<Vec3, 5> STANDARD_MOVES = {{
    {-static_cast<float>(Constants::RESOLUTION_FACTOR), 0.0f, 0.0f},
    {static_cast<float>(Constants::RESOLUTION_FACTOR), 0.0f, 0.0f},
    {0.0f, 0.0f, -static_cast<float>(Constants::RESOLUTION_FACTOR)},
    {0.0f, 0.0f, static_cast<float>(Constants::RESOLUTION_FACTOR)},
    {0.0f, 0.0f, 0.0f},
}};
// Longest piece of outside text quoted in a log line.
constexpr size_t MAX_QUOTED_LENGTH = 48;
// Integers of up to this many digits are exact in int64 and convert with one rounding.
constexpr size_t MAX_FAST_DIGITS = 18;

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted += text.substr(0, MAX_QUOTED_LENGTH);
    if (text.size() > MAX_QUOTED_LENGTH) quoted += "...";
    quoted += "\"";
    return quoted;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal number: optional sign, digits with an optional fraction, an optional
// exponent. No blanks, no hex, no inf/nan, nothing after it.
std::optional<float> ParseDecimal(std::string_view text) {
    size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    const size_t integerStart = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    const size_t integerDigits = at - integerStart;
    size_t fractionDigits = 0;
    const bool hasFraction = at < text.size() && text[at] == '.';
    if (hasFraction) {
        ++at;
        const size_t fractionStart = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        fractionDigits = at - fractionStart;
    }
    if (integerDigits + fractionDigits == 0) return std::nullopt;
    const bool hasExponent = at < text.size() && (text[at] == 'e' || text[at] == 'E');
    if (hasExponent) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        const size_t exponentStart = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        if (at == exponentStart) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;

    // Position texts are integers; take the cheap exact route for them.
    if (!hasFraction && !hasExponent && integerDigits <= MAX_FAST_DIGITS) {
        int64_t magnitude = 0;
        for (size_t i = integerStart; i < text.size(); ++i) magnitude = magnitude * 10 + (text[i] - '0');
        const float value = static_cast<float>(magnitude);
        return negative ? -value : value;
    }
    // The game never changes the C locale, so strtof reads '.' as the decimal point.
    const std::string terminated(text);
    const float value = std::strtof(terminated.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

int32_t CheckedStep(int32_t resolutionFactor, const char* caller) {
    if (resolutionFactor >= 1) return resolutionFactor;
    Log(std::string("Utils::") + caller + ": grid step " + std::to_string(resolutionFactor) +
        " is not positive, using " + std::to_string(Constants::RESOLUTION_FACTOR));
    return Constants::RESOLUTION_FACTOR;
}

int64_t Columns(int32_t step) { return (Constants::MAX_Z - Constants::MIN_Z) / step + 1; }

// Rounds to an integer, then moves toward zero to a multiple of the step.
float SnapTowardZero(float value, int32_t step) {
    return static_cast<float>(static_cast<int64_t>(Utils::RoundToEven(value)) / step * step);
}

float RoundToTenth(float value) { return static_cast<float>(Utils::RoundToEven(10.0f * value)) / 10.0f; }

}  // namespace

int32_t Utils::RoundToEven(float value) {
    if (std::isnan(value)) return 0;
    // rint follows the current rounding mode, which the game leaves at to-nearest-even;
    // unlike nearbyint it needs no save and restore of the floating-point environment.
    const float rounded = std::rint(value);
    if (rounded >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (rounded < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

std::string Utils::GetString(const Vec3& vector) {
    const int64_t parts[3] = {10 * static_cast<int64_t>(RoundToEven(vector.x)),
                              static_cast<int64_t>(RoundToEven(10.0f * vector.y)),
                              10 * static_cast<int64_t>(RoundToEven(vector.z))};
    // Room for three 12-digit signed integers and two commas.
    char buffer[48];
    char* end = buffer;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) *end++ = ',';
        end = std::to_chars(end, buffer + sizeof(buffer), parts[i]).ptr;
    }
    return std::string(buffer, end);
}

Vec3 Utils::GetVector3(std::string_view vectorString) {
    float values[3] = {0.0f, 0.0f, 0.0f};
    std::string_view rest = vectorString;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = rest.find(',');
        const bool last = comma == std::string_view::npos;
        if (last && i < 2) {
            Log("Utils::GetVector3: position text " + Quoted(vectorString) +
                " has fewer than three parts, using 0,0,0");
            return {};
        }
        const std::string_view part = rest.substr(0, comma);
        const std::optional<float> value = ParseDecimal(part);
        if (!value) {
            Log("Utils::GetVector3: part " + Quoted(part) + " of position text " + Quoted(vectorString) +
                " is not a number, using 0,0,0");
            return {};
        }
        values[i] = *value;
        rest = last ? std::string_view() : rest.substr(comma + 1);
    }
    return {values[0] / 10.0f, values[1] / 10.0f, values[2] / 10.0f};
}

Vec3 Utils::GetRoundedPosition(const Vec3& position, int32_t resolutionFactor) {
    const int32_t step = CheckedStep(resolutionFactor, "GetRoundedPosition");
    return {SnapTowardZero(position.x, step), RoundToTenth(position.y), SnapTowardZero(position.z, step)};
}

int32_t Utils::GetPositionIndex(const Vec3& position, int32_t resolutionFactor) {
    const int32_t step = CheckedStep(resolutionFactor, "GetPositionIndex");
    const int64_t row = (static_cast<int64_t>(RoundToEven(position.x)) - Constants::MIN_X) / step;
    const int64_t column = (static_cast<int64_t>(RoundToEven(position.z)) - Constants::MIN_Z) / step;
    // Off-board points give some other number; only board positions are meaningful here.
    return static_cast<int32_t>(row * Columns(step) + column);
}

Vec3 Utils::GetVectorFromPositionIndex(int32_t positionIndex, int32_t resolutionFactor) {
    const int32_t step = CheckedStep(resolutionFactor, "GetVectorFromPositionIndex");
    const int64_t columns = Columns(step);
    const int64_t row = positionIndex / columns;
    const int64_t column = positionIndex - row * columns;
    return {static_cast<float>(Constants::MIN_X + row * step), Constants::MIN_Y,
            static_cast<float>(Constants::MIN_Z + column * step)};
}

const std::map<std::string, int32_t, std::less<>>& Utils::MoveIndexMap() {
    // Built once; a function-local static is safe when several map-builder threads ask first.
    static const std::map<std::string, int32_t, std::less<>> MOVE_INDEX_MAP = [] {
        std::map<std::string, int32_t, std::less<>> table;
        for (size_t i = 0; i < STANDARD_MOVES.size(); ++i)
            table.emplace(GetString(STANDARD_MOVES[i]), static_cast<int32_t>(i));
        return table;
    }();
    return MOVE_INDEX_MAP;
}

const std::map<int32_t, std::string>& Utils::MoveIndexToMoveMap() {
    static const std::map<int32_t, std::string> MOVE_INDEX_TO_MOVE_MAP = [] {
        std::map<int32_t, std::string> table;
        for (size_t i = 0; i < STANDARD_MOVES.size(); ++i)
            table.emplace(static_cast<int32_t>(i), GetString(STANDARD_MOVES[i]));
        return table;
    }();
    return MOVE_INDEX_TO_MOVE_MAP;
}

std::optional<int32_t> Utils::FindMoveIndex(std::string_view move) {
    const auto& table = MoveIndexMap();
    const auto found = table.find(move);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> Utils::FindMoveFromMoveIndex(int32_t moveIndex) {
    const auto& table = MoveIndexToMoveMap();
    const auto found = table.find(moveIndex);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

int32_t Utils::GetMoveIndex(std::string_view move) {
    if (const std::optional<int32_t> index = FindMoveIndex(move)) return *index;
    Log("Utils::GetMoveIndex: " + Quoted(move) + " is not a move, using the zero move");
    return ZERO_MOVE_INDEX;
}

std::string Utils::GetMoveFromMoveIndex(int32_t moveIndex) {
    if (std::optional<std::string> move = FindMoveFromMoveIndex(moveIndex)) return *std::move(move);
    Log("Utils::GetMoveFromMoveIndex: " + std::to_string(moveIndex) + " is not a move index, using the zero move");
    return MoveIndexToMoveMap().at(ZERO_MOVE_INDEX);
}

}  // namespace cornered
