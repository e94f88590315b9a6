#include "platform/json_fields.h"

#include <cmath>
#include <limits>

#include "platform/text_file.h"

namespace cornered {
namespace {

std::string Quoted(std::string_view key) {
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted.append(1, '"').append(key).append(1, '"');
    return quoted;
}

}  // namespace

bool JsonFieldReader::Fail(std::string_view key, const std::string& problem) {
    if (error.empty()) error = file + ": " + Quoted(key) + " " + problem;
    return false;
}

bool JsonFieldReader::FailFile(const std::string& problem) {
    if (error.empty()) error = file + ": " + problem;
    return false;
}

std::optional<JsonFieldReader::Json> JsonFieldReader::Parse(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& parseError) {
        FailFile(std::string("is not valid JSON: ") + parseError.what());
        return std::nullopt;
    }
}

bool JsonFieldReader::CheckKeys(const Json& object, std::span<const char* const> known, const std::string& keyPrefix,
                                std::string_view problem) {
    for (const auto& item : object.items()) {
        bool isKnown = false;
        for (const char* key : known) isKnown = isKnown || item.key() == key;
        if (!isKnown) return Fail(keyPrefix + item.key(), std::string(problem));
    }
    return true;
}

bool JsonFieldReader::Require(const Json& object, const char* field, std::string_view key) {
    return object.contains(field) || Fail(key, "is missing");
}

bool JsonFieldReader::ReadNumber(const Json& value, std::string_view key, double& out) {
    if (!value.is_number()) return Fail(key, "must be a number (found " + Shown(value) + ")");
    out = value.get<double>();
    return true;
}

bool JsonFieldReader::ReadFloat(const Json& value, std::string_view key, float& out) {
    double number = 0.0;
    if (!ReadNumber(value, key, number)) return false;
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return Fail(key, "is out of range (found " + Shown(value) + ")");
    }
    out = static_cast<float>(number);
    return true;
}

bool JsonFieldReader::ReadText(const Json& value, std::string_view key, std::string& out) {
    if (!value.is_string()) return Fail(key, "must be a text");
    out = value.get<std::string>();
    return true;
}

std::string JsonFieldReader::Shown(const Json& value) {
    constexpr size_t MAX_SHOWN = 60;
    std::string text = value.dump();
    if (text.size() > MAX_SHOWN) text = text.substr(0, MAX_SHOWN) + "...";
    return text;
}

DataFileText ReadDataFile(const std::filesystem::path& file, std::string_view kind) {
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        return {std::nullopt, file.string() + ": is a folder, not a " + std::string(kind)};
    }
    std::optional<std::string> text = ReadTextFile(file);
    if (!text) return {std::nullopt, file.string() + ": cannot be read (missing or not readable)"};
    return {std::move(text), ""};
}

}  // namespace cornered
