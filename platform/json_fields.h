// Reading the typed fields of a JSON data file (a board layout, a level) at the edge of the
// game. A reader keeps the first problem it meets as one message naming the file, the key and
// the problem, e.g. `level7.json: "escapers" must be 1 or 2 (found 4)`; every reading method
// answers whether the field was good, so a file's reader is a chain of && that stops at the
// first problem. Values from the file are quoted only by their start (ShortForMessage).
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cornered {

class JsonFieldReader {
public:
    using Json = nlohmann::json;

    explicit JsonFieldReader(std::string_view fileName) : file(fileName) {}

    // The first problem, "" while there is none.
    const std::string& Error() const { return error; }

    // Keep `FILE: "KEY" PROBLEM` (unless a problem is kept already), the key cut short as
    // outside input is in messages; always false.
    bool Fail(std::string_view key, const std::string& problem);
    // Keep `FILE: PROBLEM` for the file as a whole; always false.
    bool FailFile(const std::string& problem);

    // The JSON value of the text, or nothing with the problem kept: `is not valid JSON: ...`,
    // `"KEY" is out of range (found 1e999)` for a number beyond the range of a double, or
    // `"KEY" is nested more than 64 levels deep`. Never recurses, so no text can exhaust
    // the stack.
    std::optional<Json> Parse(std::string_view text);

    // Every key of `object` is one of `known`; else `"PREFIXKEY" PROBLEM` is kept.
    bool CheckKeys(const Json& object, std::span<const char* const> known, const std::string& keyPrefix,
                   std::string_view problem);
    // `object` holds `field`; else `"KEY" is missing` is kept.
    bool Require(const Json& object, const char* field, std::string_view key);

    // Any JSON number.
    bool ReadNumber(const Json& value, std::string_view key, double& out);
    // A number a 32-bit float holds.
    bool ReadFloat(const Json& value, std::string_view key, float& out);
    // A number from `min` to `max` (`min` itself refused when `aboveMin`); else
    // `"KEY" must be MIN to MAX (found ...)` or `must be above MIN and at most MAX`.
    bool ReadFloatInRange(const Json& value, std::string_view key, float min, float max, bool aboveMin, float& out);
    bool ReadText(const Json& value, std::string_view key, std::string& out);

    // A value as a message shows it, cut short so that a huge value keeps the message readable.
    static std::string Shown(const Json& value);

private:
    std::string file;
    std::string error;
};

// The text of a data file, or nothing with the message `FILE: is a folder, not a KIND`,
// `FILE: cannot be read (missing or not readable)` or `FILE: is larger than 64 MiB, ...`.
struct DataFileText {
    std::optional<std::string> text;
    std::string error;
};
DataFileText ReadDataFile(const std::filesystem::path& file, std::string_view kind);

}  // namespace cornered
