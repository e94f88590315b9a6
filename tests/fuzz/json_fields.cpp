// The JSON field reader the data files share: the text parsed, then every member of an object
// read with each typed read, as a file's reader does with the keys it knows.
#include "platform/json_fields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using cornered::JsonFieldReader;

constexpr std::array<const char*, 3> KNOWN_KEYS = {"chaserSpeed", "escapers", "secondEscaper"};

void ReadEveryWay(const JsonFieldReader::Json& value, const std::string& key) {
    // A fresh reader for each read, so each one forms its own message.
    double number = 0.0;
    JsonFieldReader("fuzz.json").ReadNumber(value, key, number);
    float single = 0.0f;
    JsonFieldReader("fuzz.json").ReadFloat(value, key, single);
    std::string text;
    JsonFieldReader("fuzz.json").ReadText(value, key, text);
    if (value.is_object()) {
        JsonFieldReader("fuzz.json").CheckKeys(value, KNOWN_KEYS, key + ".", "is not a known key");
        JsonFieldReader("fuzz.json").Require(value, "escapers", key + ".escapers");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonFieldReader reader("fuzz.json");
    const std::optional<JsonFieldReader::Json> root = reader.Parse(text);
    if (!root) return 0;
    ReadEveryWay(*root, "");
    if (root->is_object() || root->is_array()) {
        for (const auto& item : root->items()) ReadEveryWay(item.value(), item.key());
    }
    return 0;
}
