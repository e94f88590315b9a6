#include "scenes/level_config.h"

#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "board/utils.h"
#include "platform/text_file.h"

namespace cornered {
namespace {

using Json = nlohmann::json;

constexpr std::array<const char*, 3> LEVEL_KEYS = {"chaserSpeed", "escapers", "secondEscaper"};
constexpr std::array<const char*, 2> SECOND_ESCAPER_KEYS = {"closenessDistance", "chaserSafeDistance"};

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// A value as the message shows it, cut short so that a huge value keeps the message readable.
std::string Shown(const Json& value) {
    constexpr size_t MAX_SHOWN = 60;
    std::string text = value.dump();
    if (text.size() > MAX_SHOWN) text = text.substr(0, MAX_SHOWN) + "...";
    return text;
}

template <size_t N>
bool IsKnown(const std::string& key, const std::array<const char*, N>& keys) {
    for (const char* known : keys) {
        if (key == known) return true;
    }
    return false;
}

std::string RangeText(float min, float max) { return Utils::FloatToText(min) + " to " + Utils::FloatToText(max); }

class LevelReader {
public:
    explicit LevelReader(std::string_view fileName) : file(fileName) {}

    const std::string& Error() const { return error; }

    bool FailFile(const std::string& problem) {
        if (error.empty()) error = file + ": " + problem;
        return false;
    }

    bool Read(const Json& root, LevelConfig& level) {
        if (!root.is_object()) return FailFile("must hold one JSON object of level keys");
        for (const auto& item : root.items()) {
            if (!IsKnown(item.key(), LEVEL_KEYS)) return Fail(item.key(), "is not a level key");
        }
        return ReadChaserSpeed(root, level) && ReadEscapers(root, level) && ReadSecondEscaper(root, level);
    }

private:
    bool Fail(std::string_view key, const std::string& problem) {
        if (error.empty()) error = file + ": " + Quoted(key) + " " + problem;
        return false;
    }

    // A number within [min, max] (the bounds included unless `aboveMin`, which excludes min).
    bool ReadNumber(const Json& value, std::string_view key, float min, float max, bool aboveMin, float& out) {
        if (!value.is_number()) return Fail(key, "must be a number (found " + Shown(value) + ")");
        const double number = value.get<double>();
        const bool inRange = std::isfinite(number) && (aboveMin ? number > min : number >= min) && number <= max;
        if (!inRange) {
            const std::string bounds = aboveMin ? "above " + Utils::FloatToText(min) + " and at most " + Utils::FloatToText(max)
                                                : RangeText(min, max);
            return Fail(key, "must be " + bounds + " (found " + Shown(value) + ")");
        }
        out = static_cast<float>(number);
        return true;
    }

    bool ReadChaserSpeed(const Json& root, LevelConfig& level) {
        if (!root.contains("chaserSpeed")) return Fail("chaserSpeed", "is missing");
        return ReadNumber(root["chaserSpeed"], "chaserSpeed", LevelConfig::MIN_CHASER_SPEED, LevelConfig::MAX_CHASER_SPEED,
                          false, level.chaserSpeed);
    }

    bool ReadEscapers(const Json& root, LevelConfig& level) {
        if (!root.contains("escapers")) return Fail("escapers", "is missing");
        const Json& value = root["escapers"];
        if (!value.is_number_integer() || (value.get<int64_t>() != 1 && value.get<int64_t>() != 2)) {
            return Fail("escapers", "must be 1 or 2 (found " + Shown(value) + ")");
        }
        level.escapers = static_cast<int32_t>(value.get<int64_t>());
        return true;
    }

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
        SecondEscaperConfig second;
        for (const auto& item : block.items()) {
            if (!IsKnown(item.key(), SECOND_ESCAPER_KEYS)) return Fail("secondEscaper." + item.key(), "is not a second-escaper key");
        }
        if (block.contains("closenessDistance") &&
            !ReadNumber(block["closenessDistance"], "secondEscaper.closenessDistance", LevelConfig::MIN_CLOSENESS_DISTANCE,
                        LevelConfig::MAX_CLOSENESS_DISTANCE, false, second.closenessDistance)) {
            return false;
        }
        if (block.contains("chaserSafeDistance") &&
            !ReadNumber(block["chaserSafeDistance"], "secondEscaper.chaserSafeDistance", 0.0f,
                        LevelConfig::MAX_CHASER_SAFE_DISTANCE, true, second.chaserSafeDistance)) {
            return false;
        }
        level.secondEscaper = second;
        return true;
    }

    std::string file;
    std::string error;
};

}  // namespace

std::filesystem::path LevelFilePath(const std::filesystem::path& resourceFolder, int32_t level) {
    return resourceFolder / "levels" / ("level" + std::to_string(level) + ".json");
}

std::filesystem::path LayoutFilePath(const std::filesystem::path& resourceFolder, int32_t layout) {
    return resourceFolder / "layouts" / ("layout" + std::to_string(layout) + ".json");
}

LevelConfigResult ParseLevelConfig(std::string_view text, std::string_view fileName) {
    LevelReader reader(fileName);
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& parseError) {
        reader.FailFile(std::string("is not valid JSON: ") + parseError.what());
        return {std::nullopt, reader.Error()};
    }
    LevelConfig level;
    if (!reader.Read(root, level)) return {std::nullopt, reader.Error()};
    return {level, ""};
}

LevelConfigResult LoadLevelConfig(const std::filesystem::path& file) {
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) return {std::nullopt, file.string() + ": is a folder, not a level file"};
    const std::optional<std::string> text = ReadTextFile(file);
    if (!text) return {std::nullopt, file.string() + ": cannot be read (missing or not readable)"};
    return ParseLevelConfig(*text, file.string());
}

}  // namespace cornered
