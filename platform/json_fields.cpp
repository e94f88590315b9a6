#include "platform/json_fields.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "platform/message_text.h"
#include "platform/text_file.h"

namespace cornered {
namespace {

using Json = JsonFieldReader::Json;

std::string Quoted(std::string_view key) {
    std::string quoted = ShortForMessage(key);
    quoted.insert(quoted.begin(), '"');
    quoted.push_back('"');
    return quoted;
}

// A bound as a message names it: 1, 0.5, -12.5.
std::string BoundText(float bound) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(bound));
    return text;
}

// Builds the value of a JSON text from the parser's events, without recursion, and keeps
// the key of the value being read, so that a problem the parser meets inside the text (a
// number beyond the range of a double, values nested too deep) names the field it is in.
class ValueBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // How deep arrays and objects may nest; the game's files need four levels.
    static constexpr size_t MAX_NESTING = 64;

    explicit ValueBuilder(JsonFieldReader& problems) : reader(problems) {}

    Json& Root() { return root; }

    bool null() { return Place(nullptr) != nullptr; }
    bool boolean(bool value) { return Place(value) != nullptr; }
    bool number_integer(number_integer_t value) { return Place(value) != nullptr; }
    bool number_unsigned(number_unsigned_t value) { return Place(value) != nullptr; }
    bool number_float(number_float_t value, const string_t&) { return Place(value) != nullptr; }
    bool string(string_t& value) { return Place(std::move(value)) != nullptr; }
    bool binary(binary_t&) { return false; }  // JSON text holds none
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& name) {
        open.back().key = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string& lastToken, const Json::exception& problem) {
        constexpr int NUMBER_OVERFLOW = 406;
        if (problem.id == NUMBER_OVERFLOW) {
            const std::string found = "(found " + ShortForMessage(lastToken) + ")";
            if (open.empty()) return reader.FailFile("is a number out of range " + found);
            return reader.Fail(PathOfNextValue(), "is out of range " + found);
        }
        // The library's message ends with the text it last read, which can be all of a huge value.
        std::string message = problem.what();
        if (const size_t at = message.rfind(lastToken);
            lastToken.size() > MAX_QUOTED_BYTES && at != std::string::npos) {
            message.replace(at, lastToken.size(), ShortForMessage(lastToken));
        }
        return reader.FailFile("is not valid JSON: " + message);
    }

private:
    // An open array or object; `key` is the key of its latest member, `count` how many
    // elements it has.
    struct Container {
        Json* value = nullptr;
        std::string key;
        size_t count = 0;
    };

    // Puts the value where the text has it: the root, the next element or the member of the
    // latest key. The parser ends every container before it starts its next sibling, so the
    // pointer returned stays valid while the value is open.
    Json* Place(Json value) {
        if (open.empty()) {
            root = std::move(value);
            return &root;
        }
        Container& parent = open.back();
        ++parent.count;
        if (parent.value->is_array()) {
            parent.value->push_back(std::move(value));
            return &parent.value->back();
        }
        Json& member = (*parent.value)[parent.key];
        member = std::move(value);
        return &member;
    }

    bool Open(Json empty) {
        if (open.size() >= MAX_NESTING) {
            return reader.Fail(PathOfNextValue(),
                               "is nested more than " + std::to_string(MAX_NESTING) + " levels deep");
        }
        open.push_back({Place(std::move(empty)), "", 0});
        return true;
    }

    bool Close() {
        open.pop_back();
        return true;
    }

    // The key of the value the parser is about to read, as the readers name keys:
    // "obstacles[1].center[0]".
    std::string PathOfNextValue() const {
        std::string path;
        for (size_t i = 0; i < open.size(); ++i) {
            const Container& container = open[i];
            if (container.value->is_array()) {
                const size_t index = i + 1 == open.size() ? container.count : container.count - 1;
                path += "[" + std::to_string(index) + "]";
            } else {
                path += (path.empty() ? "" : ".") + container.key;
            }
        }
        return path;
    }

    JsonFieldReader& reader;
    Json root;
    std::vector<Container> open;
};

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
    ValueBuilder builder(*this);
    if (!Json::sax_parse(text, &builder)) return std::nullopt;
    return std::move(builder.Root());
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

bool JsonFieldReader::ReadFloatInRange(const Json& value, std::string_view key, float min, float max, bool aboveMin,
                                       float& out) {
    double number = 0.0;
    if (!ReadNumber(value, key, number)) return false;
    const bool inRange = std::isfinite(number) && (aboveMin ? number > min : number >= min) && number <= max;
    if (!inRange) {
        const std::string bounds = aboveMin ? "above " + BoundText(min) + " and at most " + BoundText(max)
                                            : BoundText(min) + " to " + BoundText(max);
        return Fail(key, "must be " + bounds + " (found " + Shown(value) + ")");
    }
    out = static_cast<float>(number);
    return true;
}

bool JsonFieldReader::ReadText(const Json& value, std::string_view key, std::string& out) {
    if (!value.is_string()) return Fail(key, "must be a text");
    out = value.get<std::string>();
    return true;
}

std::string JsonFieldReader::Shown(const Json& value) { return ShortForMessage(value.dump()); }

DataFileText ReadDataFile(const std::filesystem::path& file, std::string_view kind) {
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        return {std::nullopt, file.string() + ": is a folder, not a " + std::string(kind)};
    }
    std::string problem;
    std::optional<std::string> text = ReadTextFile(file, &problem);
    if (!text) return {std::nullopt, file.string() + ": " + problem};
    return {std::move(text), ""};
}

}  // namespace cornered
