/*
 * Turns a level's JSON file into a checked LevelConfig, or into an error text. LoadLevelConfig
 * reads the file and hands its text to ParseLevelConfig, which lets a LevelReader check and copy
 * the keys one after another. The first failed check ends the reading, and its message reaches the
 * caller in place of a level. The number of escapers is read before the second escaper's block,
 * whose rules depend on it.
 */
#include "scenes/level_config.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/json_fields.h"

namespace cornered {
namespace {

using Json = JsonFieldReader::Json;

// A new level key needs an entry here as well as a read method, because Read checks the file's
// keys against this list first. Of these, only secondEscaper may be left out.
constexpr std::array<const char*, 5> LEVEL_KEYS = {"chaserSpeed", "escapers", "secondEscaper", "escaperSpeed", "hints"};
constexpr std::array<const char*, 2> SECOND_ESCAPER_KEYS = {"closenessDistance", "chaserSafeDistance"};

// How far a speed times ten may lie from a whole number and still count as whole tenths:
// 4.1 is not exactly 41 tenths in binary.
constexpr double TENTHS_TOLERANCE = 1e-6;

// Writes 45 as "4.5" and 40 as "4". Meant for zero or more, since a negative number's remainder is
// negative too.
std::string TenthsText(int32_t tenths) {
    const std::string whole = std::to_string(tenths / 10);
    return tenths % 10 == 0 ? whole : whole + "." + std::to_string(tenths % 10);
}

class LevelReader : public JsonFieldReader {
public:
    using JsonFieldReader::JsonFieldReader;

    // The && chain stops at the first failure and fixes the order. Checking the keys first reports
    // a misspelt key as unknown rather than as a missing one. On failure the level may be partly
    // filled.
    bool Read(const Json& root, LevelConfig& level) {
        if (!root.is_object()) return FailFile("must hold one JSON object of level keys");
        return CheckKeys(root, LEVEL_KEYS, "", "is not a level key") && ReadChaserSpeed(root, level) &&
               ReadEscapers(root, level) && ReadSecondEscaper(root, level) && ReadEscaperSpeed(root, level) &&
               ReadHints(root, level);
    }

private:
    bool ReadChaserSpeed(const Json& root, LevelConfig& level) {
        return Require(root, "chaserSpeed", "chaserSpeed") &&
               ReadFloatInRange(root["chaserSpeed"], "chaserSpeed", LevelConfig::MIN_CHASER_SPEED,
                                LevelConfig::MAX_CHASER_SPEED, false, level.chaserSpeed);
    }

    bool ReadEscapers(const Json& root, LevelConfig& level) {
        if (!Require(root, "escapers", "escapers")) return false;
        const Json& value = root["escapers"];
        // The type is tested before the value is fetched, so 2.0 and "2" are refused. Comparing in
        // 64 bits keeps a large number such as 4294967297 from being cut down to 1.
        if (!value.is_number_integer() || (value.get<int64_t>() != 1 && value.get<int64_t>() != 2)) {
            return Fail("escapers", "must be 1 or 2 (found " + Shown(value) + ")");
        }
        level.escapers = static_cast<int32_t>(value.get<int64_t>());
        return true;
    }

    // Relies on level.escapers being read already. Without the block, a level with two escapers
    // gets the default tuning; with the block, a level with one escaper is refused.
    bool ReadSecondEscaper(const Json& root, LevelConfig& level) {
        if (!root.contains("secondEscaper")) {
            if (level.escapers == 2) level.secondEscaper = SecondEscaperConfig{};
            return true;
        }
        const Json& block = root["secondEscaper"];
        if (level.escapers != 2) return Fail("secondEscaper", "belongs only to a level with \"escapers\": 2");
        if (!block.is_object()) {
            return Fail("secondEscaper", "must be {\"closenessDistance\": .., \"chaserSafeDistance\": ..}");
        }
        // Starts from the defaults, so a key left out of the block keeps its default and an empty
        // block equals none at all.
        SecondEscaperConfig second;
        if (!CheckKeys(block, SECOND_ESCAPER_KEYS, "secondEscaper.", "is not a second-escaper key")) return false;
        if (block.contains("closenessDistance") &&
            !ReadFloatInRange(block["closenessDistance"], "secondEscaper.closenessDistance",
                              LevelConfig::MIN_CLOSENESS_DISTANCE, LevelConfig::MAX_CLOSENESS_DISTANCE, false,
                              second.closenessDistance)) {
            return false;
        }
        if (block.contains("chaserSafeDistance") &&
            !ReadFloatInRange(block["chaserSafeDistance"], "secondEscaper.chaserSafeDistance", 0.0f,
                              LevelConfig::MAX_CHASER_SAFE_DISTANCE, true, second.chaserSafeDistance)) {
            return false;
        }
        // Stored only after both distances have passed, so a refused block never reaches the
        // level.
        level.secondEscaper = second;
        return true;
    }

    bool ReadEscaperSpeed(const Json& root, LevelConfig& level) {
        if (!Require(root, "escaperSpeed", "escaperSpeed")) return false;
        const Json& band = root["escaperSpeed"];
        if (!band.is_array() || band.size() != 2) {
            return Fail("escaperSpeed",
                        "must be [SLOWEST, FASTEST] in grid steps a second (found " + Shown(band) + ")");
        }
        if (!ReadSpeedTenths(band[0], "escaperSpeed[0]", level.escaperSpeed.slowestTenths) ||
            !ReadSpeedTenths(band[1], "escaperSpeed[1]", level.escaperSpeed.fastestTenths)) {
            return false;
        }
        // Equal ends are allowed: [4, 4] would be stored as 40 and 40, a band of one speed, if 4
        // is in range.
        if (level.escaperSpeed.slowestTenths > level.escaperSpeed.fastestTenths) {
            return Fail("escaperSpeed", "must name the slowest speed first (found " + Shown(band) + ")");
        }
        return true;
    }

    // A speed in grid steps a second, in whole tenths.
    bool ReadSpeedTenths(const Json& value, const char* key, int32_t& tenths) {
        double speed = 0.0;
        if (!ReadNumber(value, key, speed)) return false;
        // For 4.15 this gives about 41.5, half a unit from the nearest whole number and far beyond
        // the tolerance, so it is refused.
        const double scaled = speed * 10.0;
        const double whole = std::round(scaled);
        const bool wholeTenths = std::fabs(scaled - whole) <= TENTHS_TOLERANCE;
        // The range test uses the rounded value, so a binary rounding error at either limit does
        // not matter. It also precedes the cast below, because converting a double too large for
        // int32_t is undefined.
        if (!wholeTenths || whole < LevelConfig::MIN_ESCAPER_SPEED_TENTHS ||
            whole > LevelConfig::MAX_ESCAPER_SPEED_TENTHS) {
            return Fail(key, "must be " + TenthsText(LevelConfig::MIN_ESCAPER_SPEED_TENTHS) + " to " +
                                 TenthsText(LevelConfig::MAX_ESCAPER_SPEED_TENTHS) + " in whole tenths (found " +
                                 Shown(value) + ")");
        }
        tenths = static_cast<int32_t>(whole);
        return true;
    }

    bool ReadHints(const Json& root, LevelConfig& level) {
        if (!Require(root, "hints", "hints")) return false;
        const Json& value = root["hints"];
        if (!value.is_boolean()) return Fail("hints", "must be true or false (found " + Shown(value) + ")");
        level.hints = value.get<bool>();
        return true;
    }
};

}  // namespace

// Level 3 gives levels/level3.json under the resource folder. Nothing checks here that the file
// exists.
std::filesystem::path LevelFilePath(const std::filesystem::path& resourceFolder, int32_t level) {
    return resourceFolder / "levels" / ("level" + std::to_string(level) + ".json");
}

std::filesystem::path LayoutFilePath(const std::filesystem::path& resourceFolder, int32_t layout) {
    return resourceFolder / "layouts" / ("layout" + std::to_string(layout) + ".json");
}

// Opens no file, so the text can come from anywhere; fileName is only passed to the reader.
LevelConfigResult ParseLevelConfig(std::string_view text, std::string_view fileName) {
    LevelReader reader(fileName);
    const std::optional<Json> root = reader.Parse(text);
    LevelConfig level;
    // The root is tested before it is dereferenced, and a partly filled level is dropped in favour
    // of the error.
    if (!root || !reader.Read(*root, level)) return {std::nullopt, reader.Error()};
    return {level, ""};
}

LevelConfigResult LoadLevelConfig(const std::filesystem::path& file) {
    const DataFileText data = ReadDataFile(file, "level file");
    if (!data.text) return {std::nullopt, data.error};
    return ParseLevelConfig(*data.text, file.string());
}

}  // namespace cornered
